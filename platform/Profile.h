#pragma once
// Profile stores: where an application keeps its settings, by section and
// entry, as the framework's GetProfile*/WriteProfile* calls see them.
//
// Every store holds strings; integers are written in decimal and binary
// values as lower-case hexadecimal (two digits per byte). Section and entry
// names compare without regard to case. Writing a null value deletes the
// entry; a null entry deletes the whole section.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

class PLATFORM_API CProfileStore {
public:
    virtual ~CProfileStore();

    // Raw access, implemented by each store.
    virtual BOOL Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const = 0;
    // pszValue null: delete the entry; lpszEntry null: delete the section.
    virtual BOOL Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue) = 0;

    // Typed access over the raw strings.
    // A value that does not start with a decimal number reads as 0.
    int GetInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const;
    BOOL WriteInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr) const;
    BOOL WriteString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // FALSE when absent or not valid hexadecimal.
    BOOL GetBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& rData) const;
    BOOL WriteBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);
};

// Case-insensitive ordering of section and entry names.
struct PLATFORM_API CProfileNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Settings held in memory only (tests, and the per-run layer of the overlay).
class PLATFORM_API CMemoryProfileStore : public CProfileStore {
public:
    BOOL Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const override;
    BOOL Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue) override;

    // A null value marks an entry as deleted; a deleted section hides every
    // entry not written after the deletion.
    using Section = std::map<std::string, std::optional<std::string>, CProfileNameLess>;
    struct SectionState {
        bool bDeleted = false;  // entries below hide everything beneath
        Section entries;
    };
    // Tells whether this store decides the entry: TRUE with rValue set when
    // it holds a value, TRUE with rbDeleted when it holds a deletion.
    BOOL Decides(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue, BOOL& rbDeleted) const;

private:
    std::map<std::string, SectionState, CProfileNameLess> m_sections;
};

// An INI file: "[Section]" lines followed by "entry=value" lines. The whole
// file is read when the store is made and rewritten on every change: to a
// temporary file in the same folder, which then replaces the old one, so a
// reader never sees a partial file and a failed write leaves the old file as
// it was. Values with line breaks, surrounding blanks or a leading quote
// are written in double quotes with C escapes.
class PLATFORM_API CIniProfileStore : public CProfileStore {
public:
    explicit CIniProfileStore(const CString& strPath);
    // $XDG_CONFIG_HOME/<app>/<app>.ini, or ~/.config/<app>/<app>.ini.
    static CString DefaultPath(LPCTSTR lpszAppName);

    BOOL Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const override;
    // FALSE when the file could not be written (the store keeps the old
    // value then too).
    BOOL Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue) override;

    const CString& GetPath() const { return m_strPath; }
    // Reads the file again (changes made by others).
    void Reload();

private:
    using Section = std::map<std::string, std::string, CProfileNameLess>;
    using Sections = std::vector<std::pair<std::string, Section>>;
    BOOL Save(const Sections& sections) const;
    static Section* FindSection(Sections& sections, const std::string& name);
    static const Section* FindSection(const Sections& sections, const std::string& name);

    CString m_strPath;
    Sections m_sections;  // in file order
};

// A memory store over another store: reads look in the memory layer first and
// fall through to the base; writes (and deletions) stay in the memory layer.
class PLATFORM_API COverlayProfileStore : public CProfileStore {
public:
    explicit COverlayProfileStore(std::shared_ptr<CProfileStore> pBase);

    BOOL Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, CString& rValue) const override;
    BOOL Write(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR pszValue) override;

    CProfileStore* GetBase() const { return m_pBase.get(); }
    CMemoryProfileStore& GetOverlay() { return m_overlay; }

private:
    std::shared_ptr<CProfileStore> m_pBase;
    CMemoryProfileStore m_overlay;
};
