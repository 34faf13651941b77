/*
 * Turns the bytes of a text file into a list of lines and back. Reading takes the whole file,
 * decodes it as one block and then splits it; writing joins the lines, encodes them and hands the
 * bytes to a file that replaces the old one on commit. The functions share no state.
 */
#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace hexlet {

namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F; the undefined ones map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80 to 0x9F need the table, the other bytes equal their code points: 0x93 takes entry 19,
// U+201C, while 0xE9 stays U+00E9.
QString decodeCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and miss the range test.
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

}  // namespace

QString decodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error, which leads to the Windows-1252
    // reading.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return decodeCp1252(bytes);
}

QByteArray encodeText(const QString& text)
{
    QStringEncoder enc(QStringEncoder::System);
    return enc.encode(text);
}

// "a\r\n\nb" gives "a", "" and "b"; an empty text gives no lines.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QString joinLinesCrLf(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool writeTextLines(const QString& path, const QStringList& lines)
{
    const QByteArray bytes = encodeText(joinLinesCrLf(lines));
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a file size limit) shows in what write() returns.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too, or the loop could run forever.
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    return file.commit();
}

bool readTextLines(const QString& path, QStringList* lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // readAll() also returns bytes after a failure, so only error() tells; `lines` is then left
    // untouched.
    if (f.error() != QFileDevice::NoError)
        return false;
    *lines = splitLines(decodeText(bytes));
    return true;
}

}  // namespace hexlet
