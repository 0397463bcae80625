#include "foundation/json/BoundedParse.h"

#include <utility>
#include <vector>

namespace core {

bool jsonNestingWithin(const rapidjson::Value& root, int limit)
{
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (value->IsArray()) {
            if (depth >= limit)
                return false;
            for (const rapidjson::Value& element : value->GetArray())
                pending.emplace_back(&element, depth + 1);
        } else if (value->IsObject()) {
            if (depth >= limit)
                return false;
            for (const auto& member : value->GetObject())
                pending.emplace_back(&member.value, depth + 1);
        }
    }
    return true;
}

} // namespace core
