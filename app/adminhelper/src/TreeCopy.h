#pragma once

#include "Descriptor.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace adminhelper {

// What a source may hold. Elevated, every entry must belong to the calling
// user, so that nothing the user could not read is published for all users
// (a hard link to a protected file, a folder of someone else's).
struct SourceRules {
    bool elevated = false;
    uid_t caller = 0;
};

// A source opened without following a link, its type and owner checked.
struct OpenedSource {
    Descriptor fd;
    struct stat status { };
};

// Opens the source folder or regular file by its absolute path. Refusal
// when it is missing, a symbolic link, something else than a folder or a
// regular file, or (elevated) not the caller's.
OpenedSource openSource(const std::string& path, const SourceRules& rules);

// Walks the whole source and refuses a symbolic link, device, fifo or socket
// anywhere inside it (or, elevated, an entry of another owner), before
// anything is written.
void checkSource(const OpenedSource& source, const SourceRules& rules, const std::string& shown);

// Copies the source as `name` into the folder `parent` (the name must not
// exist yet): folders 0755, files 0644, or 0755 where the source had an
// execute bit; owned by root when elevated. Every entry is checked again as
// it is read. On a throw, what was made may remain: the caller removes it.
void copySource(const OpenedSource& source, const SourceRules& rules, int parent, const std::string& name,
    const std::string& shown);

// Removes the entry `name` of the folder `parent` and, for a folder,
// everything inside it, without following links. False when some of it
// stayed.
bool removeTree(int parent, const std::string& name);

// Removes a temporary entry with the object unless it was released.
class TemporaryEntry {
public:
    TemporaryEntry(int parent, std::string name)
        : m_parent(parent)
        , m_name(std::move(name))
    {
    }
    ~TemporaryEntry()
    {
        if (m_armed)
            removeTree(m_parent, m_name);
    }
    TemporaryEntry(const TemporaryEntry&) = delete;
    TemporaryEntry& operator=(const TemporaryEntry&) = delete;

    const std::string& name() const { return m_name; }
    void release() { m_armed = false; }

private:
    int m_parent;
    std::string m_name;
    bool m_armed = true;
};

} // namespace adminhelper
