#pragma once
// Opening a database or document file as the program does it with the user: the password of an
// encrypted file is asked for, and what went wrong is told in the program's own words (an empty
// file, a wrong password, a container that cannot be read), as is a file from a newer version.
// The document itself (COrgDocument::Load) asks and tells nothing.

#include <QString>
#include <optional>

class COrgDocument;

inline const QString kOrgNewerVersionText =
    QStringLiteral("this is a document from a newer version of the program, be adviced that you should "
                   "really download the newer version.");

struct SOrgLoadAsking {
    // Tried first for an encrypted file (a password remembered from an earlier opening).
    std::optional<QString> password;
    // Whether the user may be asked for a password that is not known.
    bool mayPrompt = true;
    // Messages go to the trace instead of the user (a background refresh that runs every minute).
    bool quiet = false;
    // A wrong password entered at the prompt is told and asked for again until the user cancels.
    // Only for a person at a dialog: a password from a file or a flag would be refused forever.
    bool askAgain = false;
};

// True when the file was loaded. A cancelled password prompt fails without a message; a damaged
// file fails with its reason in doc.LastError() for the caller to report in its own words.
bool OrgLoadDocument(COrgDocument& doc, const QString& path, const SOrgLoadAsking& asking = {});
