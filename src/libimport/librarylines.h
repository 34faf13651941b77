#pragma once
// Reads a parts-library file one line at a time, never whole. Lines end with CR LF, LF or CR; a final line end
// makes no extra empty line. Each line is decoded on its own: UTF-8 when its bytes are valid UTF-8, otherwise
// Windows-1252 (an ASCII line reads the same either way). A line longer than kMaxLineBytes is a read failure,
// so that a file that is not text (one enormous line) cannot take the memory.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;
class QIODevice;

namespace hexlet {

class LibraryLines {
public:
    static constexpr qsizetype kMaxLineBytes = 1 << 20;

    // Reads from `device`, which must be open for reading and outlive the reader.
    explicit LibraryLines(QIODevice* device);
    ~LibraryLines();
    LibraryLines(const LibraryLines&) = delete;
    LibraryLines& operator=(const LibraryLines&) = delete;

    // Opens the file `path`; no value when it cannot be opened for reading.
    static std::unique_ptr<LibraryLines> openFile(const QString& path);

    // Reads the next line into `line`. False at the end of the file or when reading fails (see failed()).
    bool next(QString& line);
    // Reads the next line as its bytes, not decoded, for a reader that looks only at some lines: the bytes stay
    // as they are until the next line is read. False as for next().
    bool nextBytes(QByteArrayView& bytes);
    // The line read last (empty before the first), decoded as next() decodes it; a call that read no line leaves
    // it as it was.
    QString lastLine() const;
    // The text of a line's bytes, decoded as next() decodes them.
    static void decode(QByteArrayView bytes, QString& line);
    // True when no line is left to read: the line read last was the file's last line, or reading failed.
    bool atEnd();
    // Reading failed: the device reported an error or a line was too long.
    bool failed() const { return failed_; }
    // The number of lines read so far.
    qint64 count() const { return count_; }

private:
    bool fill();
    void keepLast();      // copies the line read last out of the buffers that are about to be written
    qsizetype lineEnd() const;  // the position of the next CR or LF in the buffer from pos_ on, or end_
    void skipPendingLineFeed();

    std::unique_ptr<QFile> file_;  // set by openFile
    QIODevice* device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    bool deviceDone_ = false;
    bool pendingCr_ = false;  // the last line ended with CR: a LF right after it belongs to that line end
    bool failed_ = false;
    qint64 count_ = 0;
    QByteArray long_;  // a line that runs over the end of the buffer
    QByteArrayView last_;  // the line read last: in buffer_, long_ or kept_
    QByteArray kept_;
};

}  // namespace hexlet
