#pragma once
// The shell-link (.lnk) binary file: building one and reading one back.
// Internal to hvu (not exported); HVLink is the public face.
//
// Implementation notes:
//  - Written: the 76-byte header (link class id, flags HasLinkInfo,
//    IsUnicode and HasArguments when there are arguments, the target's
//    attributes, times and size), a LinkInfo with a VolumeID (fixed drive,
//    no label) and the local base path, the arguments as Unicode string
//    data, and the terminal extra-data block. No item id list, no other
//    string data, no other extra-data blocks.
//  - The local base path is stored in the system code page, which here is
//    UTF-8. A path with characters outside ASCII also gets the optional
//    Unicode copy (LinkInfo header of 0x24 bytes), which readers prefer.
//  - Text given to the builder must be valid UTF-8 without NUL characters;
//    the arguments are limited to 65535 UTF-16 units by the format.
//  - Read: every size, count and offset is checked against the bytes it
//    lies in before use; a file that breaks any of them is refused whole.
//    The item id list and extra data are skipped (the id list is only
//    bounded, not decoded). Strings in the system code page that are not
//    valid UTF-8 are taken as Windows-1252; UTF-16 becomes UTF-8, with
//    unpaired surrogates read as U+FFFD. Text stops at an embedded NUL.
#include <cstddef>
#include <cstdint>
#include <string>

// What a shortcut is built from.
struct ShellLinkFields
{
    std::string strTarget;     // absolute path of the target
    std::string strArguments;  // may be empty
    // From the target's status, when it exists (zero otherwise).
    uint32_t nAttributes = 0;   // FILE_ATTRIBUTE_* bits
    uint64_t nCreationTime = 0; // FILETIME: 100 ns units since 1601-01-01
    uint64_t nAccessTime = 0;
    uint64_t nWriteTime = 0;
    uint64_t nFileSize = 0;     // stored modulo 2^32, as the format does
};

// What a shortcut file says about its target.
struct ShellLinkTarget
{
    std::string strLocalPath;    // local base path + common path suffix
    std::string strNetworkPath;  // net name + common path suffix
    std::string strArguments;
    bool bHasLinkInfo = false;
};

enum : uint32_t
{
    SHELLLINK_FILE_ATTRIBUTE_READONLY = 0x01,
    SHELLLINK_FILE_ATTRIBUTE_DIRECTORY = 0x10,
    SHELLLINK_FILE_ATTRIBUTE_NORMAL = 0x80,
};

// The file's bytes; false (rOut untouched) when the fields cannot be written
// faithfully: empty or relative target, text that is not UTF-8 or holds a
// NUL, arguments too long for the format.
bool BuildShellLink(const ShellLinkFields& fields, std::string& rOut);

// Parses a whole file image. False when it is not a shell link or any part
// of it lies outside the data; rTarget is complete only on true.
bool ParseShellLink(const uint8_t* pData, size_t nSize, ShellLinkTarget& rTarget);
