#pragma once

#include "veneer/ConfigBaseCommon.h"

namespace pb_utilities {

// Typed, checked access to one group of the program's settings store, in the
// user's own store or in the machine-wide one. A settings class derives from
// it, sets its group in its constructor and lists its keys; objects are
// short-lived: build one on the stack, read or write, drop it.
class VENEER_EXPORT ConfigBase : public ConfigBaseCommon {
public:
    // global: the machine-wide store, else the user's own store.
    explicit ConfigBase(bool global);

    // Stores the value as passed (a text for an int key stays a text) after
    // the type and range checks; throws, and changes nothing, when one fails
    // or the store cannot be written.
    void set(const ConfigKey& key, const QVariant& value);

    // Imports the element at which the reader stands: replaces the group
    // with the element's values. Nothing changes, and the result is false,
    // when the element names another group, breaks off, holds a value that
    // does not convert to its type or does not fit its key, or the store
    // cannot be written; lastError() then says why. Elements that name no
    // key are skipped; a key with an empty "user" attribute reads its
    // default afterwards. The reader ends on the element's end.
    virtual bool readFromXmlFile(QXmlStreamReader& reader);
    virtual bool readFromXml(QXmlStreamReader& reader);
    // The second half of readFromXml (stageFromXml is the first); throws
    // when a store or the keyring cannot be written.
    void commitStaged(const StagedSettings& staged);

protected:
    ~ConfigBase() = default;
};

} // namespace pb_utilities
