#pragma once
// Helpers shared by the tests: temporary folders, fixture paths, byte literals.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class COrgDocument;

// Path of a file in tests/data.
QString OrgTestDataPath(const QString& name);
// A tenth of a second of silence as a WAV file's bytes (8 kHz 8-bit mono PCM).
QByteArray OrgTestSilentWave();
// Bytes from a text of hexadecimal pairs, spaces ignored ("FF FE FF 03").
QByteArray OrgHex(const char* text);
// Reads a whole file; empty when it cannot be read.
QByteArray OrgReadFileBytes(const QString& path);
// Writes a whole file; false on failure.
bool OrgWriteFileBytes(const QString& path, const QByteArray& bytes);
// Expects two documents to hold the same: variables, folder tree, items in order, header fields.
void OrgTestExpectSameDocument(const COrgDocument& a, const COrgDocument& b);
// The program's current database, emptied, its main file placed in folder (nothing is written).
COrgDocument* OrgTestFreshCurrentDoc(const QString& folder);

// Makes the file Save writes one byte short of a whole cipher block: its container then carries a
// single padding byte, which about one wrong password in 256 deciphers into by chance.
void OrgTestPadToOneShortOfABlock(COrgDocument& doc);
// A password other than password that gets past the container's check byte and padding check and
// deciphers container into garbage; empty when none is found.
QString OrgTestPasswordPastTheChecks(const QByteArray& container, const QString& password);
