#include "libimport/librarylines.h"

#include "platform/textfile.h"

#include <QFile>

namespace hexlet {

namespace {

constexpr qsizetype kChunkBytes = 256 * 1024;

QString decodeLine(const char* bytes, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return decodeText(QByteArray(bytes, n));
    return QString::fromLatin1(bytes, n);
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

bool LibraryLines::fill()
{
    if (deviceDone_)
        return false;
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
    skipPendingLineFeed();
    if (failed_ || (pos_ == end_ && !fill()))
        return false;
    long_.clear();
    bool spans = false;
    for (;;) {
        const char* b = buffer_.constData() + pos_;
        const qsizetype n = end_ - pos_;
        qsizetype i = 0;
        while (i < n && b[i] != '\n' && b[i] != '\r')
            ++i;
        if (i < n) {
            pendingCr_ = b[i] == '\r';
            pos_ += i + 1;
            if (spans) {
                long_.append(b, i);
                if (long_.size() > kMaxLineBytes) {
                    failed_ = true;
                    return false;
                }
                line = decodeLine(long_.constData(), long_.size());
            } else {
                if (i > kMaxLineBytes) {
                    failed_ = true;
                    return false;
                }
                line = decodeLine(b, i);
            }
            ++count_;
            return true;
        }
        // The line goes on past the end of the buffer.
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
            line = decodeLine(long_.constData(), long_.size());
            ++count_;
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
