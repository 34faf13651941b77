// The frames of the conversation with Cadstar: what is written reads back the same, a frame not yet whole waits,
// and garbage or an oversized length ends the conversation.

#include "cadstar/protocol.h"
#include "qtprint.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

using namespace hexlet::cadstar;

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A frame of `payload` with its length in front.
QByteArray frame(const QByteArray& payload) { return le32(quint32(payload.size())) + payload; }

struct Garbage {
    const char* what;
    QByteArray payload;
};

// Each payload, framed, is refused, and its whole frame taken.
template <typename Frame>
void expectRefused(const std::vector<Garbage>& cases)
{
    for (const Garbage& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray buffer = frame(c.payload);
        Frame r;
        EXPECT_EQ(takeFrame(buffer, r), Taken::Bad);
        EXPECT_TRUE(buffer.isEmpty());
    }
}

Request everyKind()
{
    return Request{Member::AddComponent,
                   Handle{Kind::Design, 7, 0xFFFFFFFFu},
                   {true, false, qint32(-2543210), qint32(0x7FFFFFFF), QString(), QStringLiteral("Ärger R1 µ\r\n"),
                    Handle{}, Handle{Kind::Attribute, 3, 9}}};
}

Reply aReply()
{
    return Reply::success(QStringLiteral("254.3210"), Handle{Kind::Component, 12, 0}, false, qint32(-1));
}

TEST(Frames, WhatIsWrittenReadsBackTheSame)
{
    QByteArray buffer;
    appendFrame(buffer, everyKind());
    appendFrame(buffer, Request{Member::GetCadstarVersion, Handle{Kind::Application, 0, 0}, {}});
    Request first;
    Request second;
    ASSERT_EQ(takeFrame(buffer, first), Taken::Done);
    ASSERT_EQ(takeFrame(buffer, second), Taken::Done);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(first.member, Member::AddComponent);
    EXPECT_EQ(first.target, everyKind().target);
    EXPECT_EQ(first.args, everyKind().args);
    EXPECT_EQ(second.member, Member::GetCadstarVersion);
    EXPECT_TRUE(second.args.empty());

    appendFrame(buffer, aReply());
    appendFrame(buffer, Reply::failure());
    Reply ok;
    Reply failed = aReply();
    ASSERT_EQ(takeFrame(buffer, ok), Taken::Done);
    ASSERT_EQ(takeFrame(buffer, failed), Taken::Done);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.values, aReply().values);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.values.empty());
}

// Each piece of a frame that is not yet whole, down to an empty buffer, waits for the rest and is left as it is.
TEST(Frames, AShortFrameWaitsForTheRest)
{
    QByteArray whole;
    appendFrame(whole, everyKind());
    for (qsizetype n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        QByteArray buffer = whole.left(n);
        Request r;
        EXPECT_EQ(takeFrame(buffer, r), Taken::Incomplete);
        EXPECT_EQ(buffer, whole.left(n));
        buffer.append(whole.mid(n));
        EXPECT_EQ(takeFrame(buffer, r), Taken::Done);
        EXPECT_EQ(r.args, everyKind().args);
    }
    QByteArray reply;
    appendFrame(reply, aReply());
    for (qsizetype n = 0; n < reply.size(); ++n) {
        QByteArray buffer = reply.left(n);
        Reply r;
        EXPECT_EQ(takeFrame(buffer, r), Taken::Incomplete) << n;
        EXPECT_EQ(buffer.size(), n);
    }
}

TEST(Frames, GarbageInsideAWholeFrameIsRefused)
{
    const QByteArray app = QByteArray("\x01", 1) + QByteArray("\x01\0\0\0\0\0\0\0\0", 9);  // GetCadstarVersion, application
    expectRefused<Request>({
        {"an empty payload", QByteArray()},
        {"no argument count", app},
        {"an unknown value tag", app + QByteArray("\x01\x09", 2)},
        {"a handle of no known kind", app + QByteArray("\x01\x03\x63\0\0\0\0\0\0\0\0", 11)},
        {"a handle cut short", app + QByteArray("\x01\x03\x02\0\0", 5)},
        {"a text longer than the frame", app + QByteArray("\x01\x02\xff\0\0\0abc", 8)},
        {"a text length of 4 GB", app + QByteArray("\x01\x02\xff\xff\xff\xff", 6)},
        {"more arguments than the frame holds", app + QByteArray("\x05\x00\x01", 3)},
        {"bytes after the last argument", app + QByteArray("\x00\x00", 2)},
        {"a target handle of no known kind", QByteArray("\x01\x20\0\0\0\0\0\0\0\0\x00", 11)},
    });
    expectRefused<Reply>({
        {"an empty payload", QByteArray()},
        {"no value count", QByteArray("\x01", 1)},
        {"an unknown value tag", QByteArray("\x01\x01\x07", 3)},
        {"an integer cut short", QByteArray("\x01\x01\x01\x05\x00", 5)},
        {"a text longer than the frame", QByteArray("\x01\x01\x02\x10\0\0\0x", 8)},
        {"bytes after the last value", QByteArray("\x00\x00\x00", 3)},
    });
    // The well-formed payload the garbage was made from reads.
    QByteArray good = frame(app + QByteArray("\x00", 1));
    Request r;
    EXPECT_EQ(takeFrame(good, r), Taken::Done);
    EXPECT_EQ(r.member, Member::GetCadstarVersion);
}

// Only what the writer makes reads: a truth value is 0 or 1, a text is UTF-8, a member is one the writer names.
TEST(Frames, WhatNoWriterMakesIsRefused)
{
    const QByteArray app = QByteArray("\x01", 1) + QByteArray("\x01\0\0\0\0\0\0\0\0", 9);
    const auto text = [&](const QByteArray& utf8) { return app + "\x01\x02" + le32(quint32(utf8.size())) + utf8; };
    expectRefused<Request>({
        {"a truth value of 2", app + QByteArray("\x01\x00\x02", 3)},
        {"a truth value of 255", app + QByteArray("\x01\x00\xff", 3)},
        {"a byte no UTF-8 starts with", text("R\xff" "1")},
        {"a sequence cut short", text("\xe2\x82")},
        {"a continuation byte alone", text("\x80")},
        {"an overlong form", text("\xc0\xaf")},
        {"a surrogate", text("\xed\xa0\x80")},
        {"a code point past U+10FFFF", text("\xf4\x90\x80\x80")},
        {"an unknown member", QByteArray("\x13\x01\0\0\0\0\0\0\0\0\x00", 11)},
    });
    expectRefused<Reply>({
        {"a success byte of 2", QByteArray("\x02\x00", 2)},
        {"a truth value of 7", QByteArray("\x01\x01\x00\x07", 4)},
    });

    // Texts the writer makes read back as they were, a leading byte order mark and characters past U+FFFF too.
    const QString kept = QStringLiteral("\uFEFFR1 \U0001F50C \u00C4");
    ASSERT_EQ(kept.front(), QChar(0xFEFF));
    QByteArray buffer;
    appendFrame(buffer, Request{Member::ListFind, Handle{Kind::ComponentList, 0, 0}, {kept, true}});
    Request r;
    ASSERT_EQ(takeFrame(buffer, r), Taken::Done);
    EXPECT_EQ(r.args, (std::vector<Value>{kept, true}));
}

// A length past the limit is refused as soon as the length is read, without waiting for a payload that size.
TEST(Frames, AnOversizedLengthIsRefusedAtOnce)
{
    for (const quint32 length : {kMaxFramePayload + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        QByteArray request = le32(length);
        Request rq;
        EXPECT_EQ(takeFrame(request, rq), Taken::Bad);
        QByteArray reply = le32(length) + QByteArray("\x01\x00", 2);
        Reply rp;
        EXPECT_EQ(takeFrame(reply, rp), Taken::Bad);
    }
    // The limit itself is a length to wait for.
    QByteArray atLimit = le32(kMaxFramePayload) + QByteArray(100, '\0');
    Reply r;
    EXPECT_EQ(takeFrame(atLimit, r), Taken::Incomplete);
}

}  // namespace
