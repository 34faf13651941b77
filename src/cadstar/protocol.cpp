#include "cadstar/protocol.h"

#include <QtEndian>

namespace hexlet::cadstar {

namespace {

enum Tag : quint8 { TagBool = 0, TagInt, TagText, TagHandle };

class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out), start_(out.size()) { u32(0); }
    ~Writer()
    {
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
            u32(quint32(utf8.size()));
            out_.append(utf8);
        } else {
            u8(TagHandle);
            handle(std::get<Handle>(v));
        }
    }
    void values(const std::vector<Value>& vs)
    {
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
    bool atEnd() const { return p_ == end_; }
    quint8 u8()
    {
        if (!need(1))
            return 0;
        return quint8(*p_++);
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
            return u8() != 0;
        case TagInt:
            return qint32(u32());
        case TagText: {
            const quint32 n = u32();
            if (!need(n))
                return QString();
            QString s = QString::fromUtf8(p_, qsizetype(n));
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
        for (quint8 i = 0; i < n && ok_; ++i)
            out.push_back(value());
    }

private:
    bool need(quint32 n)
    {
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
    if (buffer.size() < 4)
        return Taken::Incomplete;
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData());
    if (length > kMaxFramePayload)
        return Taken::Bad;
    if (quint32(buffer.size() - 4) < length)
        return Taken::Incomplete;
    Reader r(buffer.constData() + 4, buffer.constData() + 4 + length);
    decode(r, out);
    const bool good = r.ok() && r.atEnd();
    buffer.remove(0, qsizetype(length) + 4);
    return good ? Taken::Done : Taken::Bad;
}

}  // namespace

void appendFrame(QByteArray& out, const Request& request)
{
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
        req.member = Member(r.u8());
        req.target = r.handle();
        r.values(req.args);
    });
}

Taken takeFrame(QByteArray& buffer, Reply& out)
{
    return take(buffer, out, [](Reader& r, Reply& rep) {
        rep.ok = r.u8() != 0;
        r.values(rep.values);
    });
}

}  // namespace hexlet::cadstar
