#include "links/subscriptions.h"

#include "base/trace.h"
#include "exchange/merge.h"
#include "platform/desktop.h"
#include "store/document.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {
// Stands in for the user interface while a subscription's source loads: the loader's messages
// go to the trace (a source that cannot be read is skipped silently, and the refresh runs every
// minute), and a password comes from memory or, when allowed, from the user.
class CQuietLoaderUi : public COrgDesktop {
public:
    CQuietLoaderUi(COrgDesktop& real, std::optional<QString> remembered, bool mayPrompt)
        : m_real(real), m_remembered(std::move(remembered)), m_mayPrompt(mayPrompt) {}

    int MessageBox(const QString& text, const QString&, EOrgMsgButtons buttons, EOrgMsgIcon) override {
        OrgTrace(QStringLiteral("subscription source: ") + text);
        return buttons == EOrgMsgButtons::YesNo || buttons == EOrgMsgButtons::YesNoCancel ? OrgIdNo : OrgIdOk;
    }
    int AskChoice(const QString& text, const QString& caption, const QStringList& buttons, int def) override {
        return m_real.AskChoice(text, caption, buttons, def);
    }
    std::optional<QString> PromptText(const QString& prompt, const QString& caption,
                                      const QString& initial) override {
        return m_real.PromptText(prompt, caption, initial);
    }
    std::optional<QString> PromptPassword(EOrgPasswordMode mode) override {
        if (m_remembered)
            return std::exchange(m_remembered, std::nullopt);
        if (!m_mayPrompt)
            return std::nullopt;
        return m_real.PromptPassword(mode);
    }
    std::optional<QString> ChooseOpenFile(const QString& t, const QString& f, const QString& s) override {
        return m_real.ChooseOpenFile(t, f, s);
    }
    std::optional<QString> ChooseSaveFile(const QString& t, const QString& f, const QString& s) override {
        return m_real.ChooseSaveFile(t, f, s);
    }
    int ChooseFromMenu(const QList<SOrgMenuChoice>& menu) override { return m_real.ChooseFromMenu(menu); }
    std::optional<QString> ChooseFolder(const QString& t, const QString& s) override {
        return m_real.ChooseFolder(t, s);
    }
    void Beep() override { m_real.Beep(); }
    void StatusTip(const QString& text) override { m_real.StatusTip(text); }
    bool OpenUrl(const QString& target) override { return m_real.OpenUrl(target); }
    bool ShowInFileManager(const QString& path) override { return m_real.ShowInFileManager(path); }
    QString ClipboardText() override { return m_real.ClipboardText(); }
    void SetClipboardText(const QString& text) override { m_real.SetClipboardText(text); }

private:
    COrgDesktop& m_real;
    std::optional<QString> m_remembered;
    bool m_mayPrompt;
};
} // namespace

bool COrgSubscriptions::Load(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const QString text = doc->Vars().GetString(kOrgSubscriptionsVar);
    m_table = OrgDecodeSubscriptions(text);
    return !text.isEmpty();
}

void COrgSubscriptions::Store(COrgDocument* docArg) const {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    if (m_table.isEmpty() && !doc->Vars().Find(kOrgSubscriptionsVar))
        return;
    doc->Vars().SetString(kOrgSubscriptionsVar, OrgEncodeSubscriptions(m_table));
}

void COrgSubscriptions::Reset() {
    m_table.clear();
    m_previousCount.reset();
    m_passwords.clear();
}

bool COrgSubscriptions::Refresh(COrgDocument* docArg, bool mayPrompt) {
    // A password prompt runs a nested event loop in which the timer keeps ticking; a second
    // refresh inside the first would merge the same sources twice.
    if (m_refreshing)
        return false;
    m_refreshing = true;
    struct CReset {
        bool& flag;
        ~CReset() { flag = false; }
    } reset{m_refreshing};

    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());

    std::vector<int> subscribed;
    for (int i = 0; i < doc->GetItemCount(); ++i)
        if (doc->GetItemAt(i).IsSubscribed())
            subscribed.push_back(i);
    if (!subscribed.empty())
        doc->RemoveItemsAt(std::move(subscribed));

    const qsizetype count = m_table.size();
    const qsizetype previous = m_previousCount.value_or(count);
    m_previousCount = count;
    if (count == 0 && previous == 0)
        return false;

    const QString ownFile = doc->GetMainFilePath();
    for (qsizetype i = 0; i < m_table.size(); ++i) {
        COrgSubscription& row = m_table[i];
        if (row.sourcePath.isEmpty() ||
            (!ownFile.isEmpty() && OrgSubscriptionPathsEqual(row.sourcePath, ownFile)))
            continue;
        if (row.destFolder.isEmpty())
            row.destFolder = QStringLiteral("\\");
        if (!row.IsActive())
            continue;

        COrgDocument source;
        source.SetMainFilePath(row.sourcePath);
        bool loaded = false;
        {
            const auto remembered = m_passwords.constFind(row.sourcePath);
            CQuietLoaderUi quiet(OrgDesktop(),
                                 remembered == m_passwords.constEnd() ? std::nullopt
                                                                      : std::optional<QString>(*remembered),
                                 mayPrompt);
            COrgDesktopGuard quietGuard(&quiet);
            loaded = source.Load(row.sourcePath);
        }
        if (!loaded) {
            // A remembered password that no longer opens the file is asked for again next time.
            m_passwords.remove(row.sourcePath);
            OrgTrace(QStringLiteral("subscription skipped: ") + row.sourcePath + QStringLiteral(": ") +
                     source.LastError());
            continue;
        }
        if (!source.GetPassword().isEmpty())
            m_passwords.insert(row.sourcePath, source.GetPassword());
        OrgMergeDocuments(source, nullptr, *doc, row.destFolder, kOrgMergeFlagsSubscription);
    }
    return true;
}

COrgSubscriptions& OrgSubscriptions() {
    static COrgSubscriptions subscriptions;
    return subscriptions;
}

bool OrgLoadSubscriptions(COrgDocument* doc) {
    return OrgSubscriptions().Load(doc);
}

void OrgStoreSubscriptions(COrgDocument* doc) {
    OrgSubscriptions().Store(doc);
}

bool OrgRefreshSubscriptions(COrgDocument* doc, bool mayPrompt) {
    return OrgSubscriptions().Refresh(doc, mayPrompt);
}
