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
        const std::optional<QString> entered = OrgDesktop().PromptPassword(EOrgPasswordMode::Enter);
        if (!entered)
            return false;
        loaded = doc.Load(path, entered);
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
