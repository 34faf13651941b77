/*
 * Turns requests and replies into length-prefixed byte frames and back. Writer appends a frame's
 * fields and fills in the length when it is destroyed; Reader walks one payload, checks each read
 * against its end and remembers a failure. take() waits until the buffer holds a whole frame, lets
 * the decoder for its type read it, and removes it. Writing and reading must keep the same tags
 * and field order, because apart from the value tags the bytes do not say what they are.
 */
#include "cadstar/protocol.h"

#include <QStringDecoder>
#include <QtEndian>

namespace hexlet::cadstar {

namespace {

// These numbers stand before each value on the wire, so renumbering them breaks the exchange with
// a peer that uses the old ones.
enum Tag : quint8 { TagBool = 0, TagInt, TagText, TagHandle };

// Whether `m` names a member, as every request the writer makes does.
bool isMember(quint8 m)
{
    // The enum's numbers have gaps: 10, for one, matches no case and gives false. With no default
    // label, a compiler can warn when a new member is not listed here.
    switch (Member(m)) {
    case Member::GetCadstarVersion:
    case Member::GetCurrentDesign:
    case Member::Command:
    case Member::ActivateMainWindow:
    case Member::SendKeys:
    case Member::AllSheets:
    case Member::Title:
    case Member::GetType:
    case Member::Name:
    case Member::GetComponents:
    case Member::GetActiveSelection:
    case Member::AddComponent:
    case Member::CoordToString:
    case Member::SaveDesign:
    case Member::ListGetCount:
    case Member::ListNext:
    case Member::ListFind:
    case Member::SelectionGetCount:
    case Member::SelectionGetItem:
    case Member::ComponentName:
    case Member::GetPart:
    case Member::GetPartName:
    case Member::GetAttributes:
    case Member::GetRefName:
    case Member::GetAltName:
    case Member::GetMirrored:
    case Member::GetPositionX:
    case Member::GetPositionY:
    case Member::GetOrientation:
    case Member::AddAttribute:
    case Member::PartGetName:
    case Member::PartGetNumber:
    case Member::PartGetDescription:
    case Member::AttributesNext:
    case Member::AttributeGetName:
    case Member::AttributeValue:
    case Member::DelAttribute:
        return true;
    }
    return false;
}

class Writer {
public:
    // Reserves four bytes for the length, which is not known yet. The start is kept as an offset
    // because appending may move the array's memory.
    explicit Writer(QByteArray& out) : out_(out), start_(out.size()) { u32(0); }
    ~Writer()
    {
        // The length leaves out its own four bytes: a failure reply is a 0 flag and a 0 count, so
        // 6 bytes in all and a length of 2.
        qToLittleEndian(quint32(out_.size() - start_ - 4), out_.data() + start_);
    }
    void u8(quint8 v) { out_.append(char(v)); }
    void u32(quint32 v)
    {
        const quint32 le = qToLittleEndian(v);
        out_.append(reinterpret_cast<const char*>(&le), 4);
    }
    void handle(const Handle& h)
    {
        u8(quint8(h.kind));
        u32(h.id);
        u32(h.sub);
    }
    void value(const Value& v)
    {
        if (const bool* b = std::get_if<bool>(&v)) {
            u8(TagBool);
            u8(*b ? 1 : 0);
        } else if (const qint32* i = std::get_if<qint32>(&v)) {
            u8(TagInt);
            u32(quint32(*i));
        } else if (const QString* s = std::get_if<QString>(&v)) {
            u8(TagText);
            const QByteArray utf8 = s->toUtf8();
            // The length counts UTF-8 bytes, not characters: "é" is one character but is sent with
            // length 2.
            u32(quint32(utf8.size()));
            out_.append(utf8);
        } else {
            u8(TagHandle);
            handle(std::get<Handle>(v));
        }
    }
    void values(const std::vector<Value>& vs)
    {
        // The count is a single byte, so a list must not hold more than 255 values.
        u8(quint8(vs.size()));
        for (const Value& v : vs)
            value(v);
    }

private:
    QByteArray& out_;
    qsizetype start_;
};

class Reader {
public:
    Reader(const char* p, const char* end) : p_(p), end_(end) {}
    bool ok() const { return ok_; }
    void refuse() { ok_ = false; }
    bool atEnd() const { return p_ == end_; }
    quint8 u8()
    {
        // A read that does not fit gives 0 and leaves the position alone, so decoders can run on
        // and have ok() checked once at the end.
        if (!need(1))
            return 0;
        return quint8(*p_++);
    }
    // A truth value: 0 or 1, as the writer writes it.
    bool flag()
    {
        const quint8 b = u8();
        if (b > 1)
            ok_ = false;
        return b == 1;
    }
    quint32 u32()
    {
        if (!need(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(p_);
        p_ += 4;
        return v;
    }
    Handle handle()
    {
        Handle h;
        const quint8 kind = u8();
        // The handle still receives the unknown kind, but the failed state makes take() report the
        // frame as Bad.
        if (kind > quint8(Kind::Attribute))
            ok_ = false;
        h.kind = Kind(kind);
        h.id = u32();
        h.sub = u32();
        return h;
    }
    Value value()
    {
        switch (u8()) {
        case TagBool:
            return flag();
        case TagInt:
            return qint32(u32());
        case TagText: {
            const quint32 n = u32();
            // The length comes from the peer, so it is checked against the bytes left before the
            // decoder touches them.
            if (!need(n))
                return QString();
            // UTF-8 as the writer makes it, a leading byte order mark kept as the character it is; a byte
            // sequence that is no UTF-8 is refused, never replaced.
            QStringDecoder utf8(QStringDecoder::Utf8,
                                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            QString s = utf8.decode(QByteArrayView(p_, qsizetype(n)));
            if (utf8.hasError())
                ok_ = false;
            p_ += n;
            return s;
        }
        case TagHandle:
            return handle();
        default:
            ok_ = false;
            return false;
        }
    }
    void values(std::vector<Value>& out)
    {
        const quint8 n = u8();
        out.clear();
        out.reserve(n);
        // Stops at the first failure, so a large count in a short frame does not fill the list
        // with zero values.
        for (quint8 i = 0; i < n && ok_; ++i)
            out.push_back(value());
    }

private:
    bool need(quint32 n)
    {
        // A failure sticks: after it no read succeeds, even one that would fit.
        if (!ok_ || quint32(end_ - p_) < n)
            ok_ = false;
        return ok_;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

template <typename T, typename Decode>
Taken take(QByteArray& buffer, T& out, Decode decode)
{
    // Incomplete leaves the buffer untouched; the caller appends what arrives next and calls
    // again.
    if (buffer.size() < 4)
        return Taken::Incomplete;
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData());
    // Tested before waiting for the payload, or a garbage length would keep the caller collecting
    // bytes for a frame that may never end. The buffer is not consumed here.
    if (length > kMaxFramePayload)
        return Taken::Bad;
    if (quint32(buffer.size() - 4) < length)
        return Taken::Incomplete;
    Reader r(buffer.constData() + 4, buffer.constData() + 4 + length);
    decode(r, out);
    // Bytes left over after the last value make the frame Bad as well.
    const bool good = r.ok() && r.atEnd();
    // The reader points into the buffer, so the frame is removed only after decoding. A badly
    // encoded frame is removed too, and `out` may then be partly filled.
    buffer.remove(0, qsizetype(length) + 4);
    return good ? Taken::Done : Taken::Bad;
}

}  // namespace

void appendFrame(QByteArray& out, const Request& request)
{
    // The length is written when `w` goes out of scope, so the frame is complete only on return.
    Writer w(out);
    w.u8(quint8(request.member));
    w.handle(request.target);
    w.values(request.args);
}

void appendFrame(QByteArray& out, const Reply& reply)
{
    Writer w(out);
    w.u8(reply.ok ? 1 : 0);
    w.values(reply.values);
}

Taken takeFrame(QByteArray& buffer, Request& out)
{
    return take(buffer, out, [](Reader& r, Request& req) {
        const quint8 member = r.u8();
        // Decoding goes on after the refusal; the further reads give zeros and the result is Bad.
        if (!isMember(member))
            r.refuse();
        req.member = Member(member);
        req.target = r.handle();
        r.values(req.args);
    });
}

Taken takeFrame(QByteArray& buffer, Reply& out)
{
    return take(buffer, out, [](Reader& r, Reply& rep) {
        rep.ok = r.flag();
        r.values(rep.values);
    });
}

}  // namespace hexlet::cadstar
