#pragma once
// The groups of an RTF body as a reader walks it: a group starts with a copy of the state of the
// group around it, and that state comes back when the group closes. Groups nested deeper than any
// real body are counted, not kept, so a hostile body cannot grow the stack without bound; nothing
// inside them is read. The fallback characters after \u are counted here too: \uc is scoped like
// any group state, and a group mark ends whatever fallback was still expected.

#include <QtGlobal>
#include <algorithm>
#include <vector>

template <class TState>
class COrgRtfGroups {
public:
    // Real bodies nest a handful of levels. A group opened when the stack already holds more levels
    // than this (the level outside the document included) is counted, not kept.
    static constexpr qsizetype kMaxLevels = 1000;

    COrgRtfGroups() {
        m_stack.reserve(32);
        m_stack.emplace_back(); // outside the document
    }

    TState& Top() { return m_stack.back().state; }
    const TState& Top() const { return m_stack.back().state; }
    // Inside a group nested past the limit, where nothing is read.
    bool Overflowing() const { return m_overflow > 0; }
    // 1 inside the document's own group, 0 before and after it.
    qsizetype Depth() const { return static_cast<qsizetype>(m_stack.size()) - 1; }

    void Open() {
        m_fallbackLeft = 0;
        if (m_overflow > 0 || static_cast<qsizetype>(m_stack.size()) > kMaxLevels) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_stack.back());
    }

    // True when the document's own group has closed: whatever follows is not part of it.
    bool Close() {
        m_fallbackLeft = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return false;
        }
        if (m_stack.size() <= 1)
            return false;
        m_stack.pop_back();
        return m_stack.size() == 1;
    }

    // \ucN: how many fallback characters follow each \u in this group; without N, one.
    void SetFallbackCount(bool hasParameter, int parameter) {
        m_stack.back().fallbackCount = hasParameter ? std::max(parameter, 0) : 1;
    }
    // After a \u: the fallback characters that stand in for it in readers without Unicode follow.
    void StartFallback() { m_fallbackLeft = m_stack.back().fallbackCount; }
    bool InFallback() const { return m_fallbackLeft > 0; }
    // True when the character or control just read is one of those fallback characters.
    bool TakeFallback() {
        if (m_fallbackLeft == 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

private:
    struct SLevel {
        TState state;
        int fallbackCount = 1;
    };

    std::vector<SLevel> m_stack;
    qsizetype m_overflow = 0; // groups opened past the limit and not yet closed
    int m_fallbackLeft = 0;
};
