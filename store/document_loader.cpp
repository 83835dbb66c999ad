#include "store/document_loader.h"

#include "base/trace.h"
#include "platform/desktop.h"
#include "store/document.h"

namespace {
void Tell(const QString& text, bool quiet) {
    if (quiet)
        OrgTrace(QStringLiteral("loading: ") + text);
    else
        OrgDesktop().MessageBox(text);
}
} // namespace

bool OrgLoadDocument(COrgDocument& doc, const QString& path, const SOrgLoadAsking& asking) {
    bool loaded = doc.Load(path, asking.password);
    if (!loaded && doc.LastLoadResult() == EOrgLoadResult::WrongPassword && asking.password &&
        asking.mayPrompt)
        loaded = doc.Load(path, std::nullopt); // a remembered password that no longer opens it
    if (!loaded && doc.LastLoadResult() == EOrgLoadResult::PasswordNeeded) {
        if (!asking.mayPrompt)
            return false;
        // A mistyped password is told and asked again where a person answers; only Cancel gives
        // up, so that a typing slip at start never ends the program.
        for (;;) {
            const std::optional<QString> entered = OrgDesktop().PromptPassword(EOrgPasswordMode::Enter);
            if (!entered)
                return false;
            loaded = doc.Load(path, entered);
            if (loaded || !asking.askAgain || doc.LastLoadResult() != EOrgLoadResult::WrongPassword)
                break;
            Tell(doc.LastError(), asking.quiet);
        }
    }
    if (doc.LoadedNewerVersion())
        Tell(kOrgNewerVersionText, asking.quiet);
    if (loaded)
        return true;
    switch (doc.LastLoadResult()) {
    case EOrgLoadResult::Empty:
    case EOrgLoadResult::CryptError:
    case EOrgLoadResult::WrongPassword:
        Tell(doc.LastError(), asking.quiet);
        break;
    default:
        break;
    }
    return false;
}
