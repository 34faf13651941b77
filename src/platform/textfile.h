#pragma once
// Text files the program writes end every line with CR LF in the system's encoding; files it reads may end their
// lines with CR LF, LF or CR and be UTF-8 or Windows-1252.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hexlet {

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
QString decodeText(const QByteArray& bytes);
QByteArray encodeText(const QString& text);
// Lines without their ends; a final line end does not make an extra empty line.
QStringList splitLines(const QString& text);
// Joins the lines, each followed by CR LF.
QString joinLinesCrLf(const QStringList& lines);

// Writes the lines, each ended by CR LF, in the system's encoding, into a new file that replaces `path` only once
// it is complete: a failed write leaves the old file as it was. False when the file could not be written whole.
bool writeTextLines(const QString& path, const QStringList& lines);

// Reads a whole text file into lines; false when it cannot be opened or read.
bool readTextLines(const QString& path, QStringList* lines);

}  // namespace hexlet
