#include "FoundationFuzzEntries.h"
#include "ScratchFolder.h"

#include "foundation/json/Configuration.h"

#include <string>

namespace qpfuzz {

namespace {

// Every typed read of one key; none may throw or crash, whatever it holds.
void readEveryForm(const core::Configuration& store, const std::string& key)
{
    std::string text;
    int integer = 0;
    double real = 0;
    float single = 0;
    bool flag = false;
    Eigen::Matrix3d matrix;
    Eigen::Vector3d vector;
    core::Configuration nested;
    store.get(key, text);
    store.get(key, integer);
    store.get(key, real);
    store.get(key, single);
    store.get(key, flag);
    store.get(key, matrix);
    store.get(key, vector);
    if (store.get(key, nested))
        nested.toJson();
    store.get(key, "fallback");
}

} // namespace

bool jsonConfiguration(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    core::Configuration store;
    store.set("kept", 7);
    const std::string before = store.toJson();
    if (!store.parse(text))
        return store.toJson() == before; // a refused text keeps the content
    for (const char* key : {"", "a", "b", "c", "key", "matrix", "vector", "object", "kept"})
        readEveryForm(store, key);

    // What it writes is JSON it reads again (numbers may move to a
    // neighbouring double on the way).
    const std::string written = store.toJson();
    core::Configuration again;
    if (!again.parse(written))
        return false;

    // The same text as a file.
    const core::Configuration loaded(writeScratchFile("configuration.json", data, size));
    return loaded.toJson() == written;
}

} // namespace qpfuzz
