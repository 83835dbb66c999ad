#include "store/var_set.h"

#include "store/archive.h"

#include <atomic>
#include <stdexcept>
#include <utility>

namespace {
std::atomic<quint64> g_lastVersion{0};

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw std::invalid_argument("COrgVarSet index out of range");
}
} // namespace

const QString& COrgVarSet::GetNameAt(int index) const {
    CheckIndex(index, GetCount());
    return m_names[index];
}

void COrgVarSet::Changed() {
    m_version = g_lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

COrgVarSet::COrgVarSet(COrgVarSet&& other) noexcept
    : m_names(std::move(other.m_names)), m_values(std::move(other.m_values)), m_version(other.m_version) {
    other.Changed();
}

COrgVarSet& COrgVarSet::operator=(COrgVarSet&& other) noexcept {
    if (this != &other) {
        m_names = std::move(other.m_names);
        m_values = std::move(other.m_values);
        m_version = other.m_version;
        other.Changed();
    }
    return *this;
}

COrgVar& COrgVarSet::GetAt(int index) {
    CheckIndex(index, GetCount());
    Changed();
    return m_values[static_cast<size_t>(index)];
}

const COrgVar& COrgVarSet::GetAt(int index) const {
    CheckIndex(index, GetCount());
    return m_values[static_cast<size_t>(index)];
}

int COrgVarSet::FindIndex(const QString& name, int start) const {
    for (int i = qMax(start, 0); i < GetCount(); ++i) {
        // Qt folds case one code unit at a time, so names of other lengths never match. Names are
        // nearly always written as the program spells them: the plain comparison finds those
        // without folding every letter (the calendar asks about every task of a large folder).
        if (m_names[i].size() == name.size() &&
            (m_names[i] == name || m_names[i].compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

COrgVar* COrgVarSet::Find(const QString& name) {
    const int index = FindIndex(name);
    if (index >= 0)
        Changed();
    return index < 0 ? nullptr : &m_values[static_cast<size_t>(index)];
}

const COrgVar* COrgVarSet::Find(const QString& name) const {
    const int index = FindIndex(name);
    return index < 0 ? nullptr : &m_values[static_cast<size_t>(index)];
}

COrgVar COrgVarSet::Get(const QString& name) const {
    const COrgVar* var = Find(name);
    return var ? *var : COrgVar();
}

COrgVar& COrgVarSet::Add(const QString& name, const COrgVar& var) {
    Changed();
    m_names.append(name);
    m_values.push_back(var);
    return m_values.back();
}

COrgVar& COrgVarSet::Set(const QString& name, const COrgVar& var, bool alwaysAdd) {
    if (!alwaysAdd) {
        if (COrgVar* existing = Find(name)) {
            *existing = var;
            return *existing;
        }
    }
    return Add(name, var);
}

void COrgVarSet::RemoveAt(int index) {
    CheckIndex(index, GetCount());
    Changed();
    m_names.removeAt(index);
    m_values.erase(m_values.begin() + index);
}

bool COrgVarSet::Remove(const QString& name) {
    const int index = FindIndex(name);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

void COrgVarSet::RemoveAll() {
    Changed();
    m_names.clear();
    m_values.clear();
}

void COrgVarSet::SetBool(const QString& name, bool value) {
    COrgVar var;
    var.SetBool(value);
    Set(name, var);
}

QString COrgVarSet::GetString(const QString& name, const QString& fallback) const {
    const COrgVar* var = Find(name);
    return var ? var->GetString() : fallback;
}

double COrgVarSet::GetDouble(const QString& name, double fallback) const {
    const COrgVar* var = Find(name);
    return var ? var->GetDouble() : fallback;
}

qint64 COrgVarSet::GetInt64(const QString& name, qint64 fallback) const {
    const COrgVar* var = Find(name);
    return var ? var->GetInt64() : fallback;
}

bool COrgVarSet::GetBool(const QString& name, bool fallback) const {
    const COrgVar* var = Find(name);
    return var ? var->GetInt32() != 0 : fallback;
}

QString COrgVarSet::Dump(bool verbose) const {
    QString text;
    for (int i = 0; i < GetCount(); ++i) {
        if (verbose)
            text += QStringLiteral("name:");
        text += m_names[i] + QStringLiteral("\r\n");
        text += verbose ? m_values[static_cast<size_t>(i)].ToVerboseText()
                        : m_values[static_cast<size_t>(i)].ToText();
        text += QStringLiteral("\r\n\r\n");
    }
    return text;
}

void COrgVarSet::Serialize(COrgArchive& ar) {
    quint32 count = static_cast<quint32>(m_values.size());
    ar.Dword(count);
    if (ar.IsStoring()) {
        for (int i = 0; i < GetCount(); ++i) {
            ar.SharedString(m_names[i]);
            m_values[static_cast<size_t>(i)].Serialize(ar);
        }
        return;
    }
    ar.CheckCount(count, 6); // a name of at least one byte and a variable of at least five
    RemoveAll();
    // Numbered again when done: a failed read may leave it half filled.
    struct SRenumber {
        COrgVarSet* set;
        ~SRenumber() { set->Changed(); }
    } renumber{this};
    m_names.reserve(count);
    m_values.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        ar.SharedString(name); // the same few names recur in every item
        m_names.append(std::move(name));
        m_values.emplace_back();
        m_values.back().Serialize(ar);
    }
    // Items of a kind mostly carry the same names in the same order: one list serves them all
    // until one of them changes its own.
    ar.ShareList(m_names);
}

bool COrgVarSet::operator==(const COrgVarSet& other) const {
    return m_names == other.m_names && m_values == other.m_values;
}
