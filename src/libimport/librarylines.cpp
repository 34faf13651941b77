#include "libimport/librarylines.h"

#include "platform/textfile.h"

#include <QFile>

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hexlet {

namespace {

constexpr qsizetype kChunkBytes = 256 * 1024;

// Decodes one line into `line`, reusing its buffer where it can: widened as ASCII in one pass, and decoded again
// when a byte turns out not to be ASCII.
void decodeLine(QString& line, const char* bytes, qsizetype n)
{
    line.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        high |= c;
        out[i] = c;
    }
    if (high & 0x80)
        line = decodeText(QByteArray(bytes, n));
}

}  // namespace

LibraryLines::LibraryLines(QIODevice* device) : device_(device) { buffer_.resize(kChunkBytes); }

LibraryLines::~LibraryLines() = default;

std::unique_ptr<LibraryLines> LibraryLines::openFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    auto lines = std::make_unique<LibraryLines>(file.get());
    lines->file_ = std::move(file);
    return lines;
}

qsizetype LibraryLines::lineEnd() const
{
    // Lines are short: the bytes are looked at sixteen at a time for either line end, from the line's start.
    const char* const begin = buffer_.constData();
    const char* p = begin + pos_;
    const char* const end = begin + end_;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
        if (found)
            return (p - begin) + std::countr_zero(unsigned(found));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n')
            break;
    return p - begin;
}

void LibraryLines::decode(QByteArrayView bytes, QString& line) { decodeLine(line, bytes.data(), bytes.size()); }

QString LibraryLines::lastLine() const
{
    QString line;
    decode(last_, line);
    return line;
}

void LibraryLines::keepLast()
{
    if (last_.isEmpty() || last_.data() == kept_.constData())
        return;
    kept_ = last_.toByteArray();
    last_ = kept_;
}

bool LibraryLines::fill()
{
    if (deviceDone_)
        return false;
    keepLast();
    const qint64 n = device_->read(buffer_.data(), buffer_.size());
    if (n <= 0) {
        deviceDone_ = true;
        if (n < 0)
            failed_ = true;
        return false;
    }
    pos_ = 0;
    end_ = qsizetype(n);
    return true;
}

void LibraryLines::skipPendingLineFeed()
{
    if (!pendingCr_)
        return;
    pendingCr_ = false;
    if (pos_ == end_ && !fill())
        return;
    if (buffer_[pos_] == '\n')
        ++pos_;
}

bool LibraryLines::next(QString& line)
{
    QByteArrayView bytes;
    if (!nextBytes(bytes))
        return false;
    decodeLine(line, bytes.data(), bytes.size());
    return true;
}

bool LibraryLines::nextBytes(QByteArrayView& bytes)
{
    skipPendingLineFeed();
    if (failed_ || (pos_ == end_ && !fill()))
        return false;
    bool spans = false;
    for (;;) {
        const char* b = buffer_.constData() + pos_;
        const qsizetype n = end_ - pos_;
        const qsizetype i = lineEnd() - pos_;
        if (i < n) {
            pendingCr_ = b[i] == '\r';
            pos_ += i + 1;
            if (spans) {
                long_.append(b, i);
                if (long_.size() > kMaxLineBytes) {
                    failed_ = true;
                    return false;
                }
                last_ = long_;
                bytes = last_;
            } else {
                if (i > kMaxLineBytes) {
                    failed_ = true;
                    return false;
                }
                // Both views are set from the same values: reading last_ back whole right after its two halves
                // were written would wait for them.
                const QByteArrayView line(b, i);
                last_ = line;
                bytes = line;
            }
            ++count_;
            return true;
        }
        // The line goes on past the end of the buffer.
        if (!spans) {
            keepLast();
            long_.resize(0);  // its buffer is kept for the next line that runs over the buffer
        }
        long_.append(b, n);
        spans = true;
        pos_ = end_;
        if (long_.size() > kMaxLineBytes) {
            failed_ = true;
            return false;
        }
        if (!fill()) {
            if (failed_)
                return false;
            // The last line of the file, without a line end.
            last_ = long_;
            ++count_;
            bytes = last_;
            return true;
        }
    }
}

bool LibraryLines::atEnd()
{
    skipPendingLineFeed();
    return failed_ || (pos_ == end_ && !fill());
}

}  // namespace hexlet
