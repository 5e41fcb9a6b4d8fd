#pragma once

namespace velquist {

// Common base of directories and their sections, so that a tree item can tell them apart.
class CDirBase {
public:
    static constexpr int kDirectoryKind = 0;
    static constexpr int kSubdirectoryKind = 2;

    explicit CDirBase(int kind) : m_kind(kind) {}
    virtual ~CDirBase() = default;

    int Kind() const { return m_kind; }

private:
    int m_kind;
};

} // namespace velquist
