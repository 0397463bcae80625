#include "foundation/json/Configuration.h"

#include "foundation/logging/BaseLogger.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

namespace core {

namespace {

constexpr const char* kTag = "./core/base/configuration";

bool isNumberArray(const rapidjson::Value& value, rapidjson::SizeType size)
{
    if (!value.IsArray() || value.Size() != size)
        return false;
    for (const rapidjson::Value& element : value.GetArray()) {
        if (!element.IsNumber())
            return false;
    }
    return true;
}

bool isMatrix3(const rapidjson::Value& value)
{
    if (!value.IsArray() || value.Size() != 3)
        return false;
    for (const rapidjson::Value& row : value.GetArray()) {
        if (!isNumberArray(row, 3))
            return false;
    }
    return true;
}

// The value of key among the root's members, or null.
const rapidjson::Value* findValue(const rapidjson::Document& document, const std::string& key)
{
    const auto member = document.FindMember(key.c_str());
    return member == document.MemberEnd() ? nullptr : &member->value;
}

void warnWrongForm(const char* format, const std::string& key)
{
    LoggerSingleton::instance().logWarning(kTag, format, key.c_str());
}

// Parses text into a fresh document; null when it does not parse or its root
// is no object, so a store always holds an object.
std::unique_ptr<rapidjson::Document> parseObject(const std::string& text)
{
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.c_str(), text.size());
    if (document->HasParseError() || !document->IsObject())
        return nullptr;
    return document;
}

} // namespace

Configuration::Configuration()
    : m_document(std::make_unique<rapidjson::Document>(rapidjson::kObjectType))
{
}

Configuration::Configuration(const std::string& path)
    : Configuration()
{
    if (path.empty())
        return;
    BaseLogger& logger = LoggerSingleton::instance();
    logger.logInfo(kTag, "loading configuration from '%s'", path.c_str());
    std::ifstream in(path, std::ios::in | std::ios::binary);
    std::ostringstream text;
    std::unique_ptr<rapidjson::Document> document;
    if (in && text << in.rdbuf())
        document = parseObject(text.str());
    if (!document) {
        logger.logError(kTag, "could not read configuration from '%s'", path.c_str());
        return;
    }
    m_document = std::move(document);
}

Configuration::Configuration(const Configuration& other)
    : Configuration()
{
    std::lock_guard<std::mutex> lock(other.m_mutex);
    m_document->CopyFrom(*other.m_document, m_document->GetAllocator());
}

Configuration& Configuration::operator=(const Configuration& other)
{
    if (&other == this)
        return *this;
    std::scoped_lock lock(m_mutex, other.m_mutex);
    // A fresh document, so the old content's memory does not pile up in the
    // document's allocator.
    auto document = std::make_unique<rapidjson::Document>();
    document->CopyFrom(*other.m_document, document->GetAllocator());
    m_document = std::move(document);
    return *this;
}

Configuration::~Configuration() = default;

void Configuration::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_document = std::make_unique<rapidjson::Document>(rapidjson::kObjectType);
}

bool Configuration::parse(const std::string& text)
{
    auto document = parseObject(text);
    if (!document)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_document = std::move(document);
    return true;
}

bool Configuration::get(const std::string& key, std::string& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsString()) {
        warnWrongForm("%s(type): wrong type", key);
        return false;
    }
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

bool Configuration::get(const std::string& key, int& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsInt()) {
        warnWrongForm("%s(type): wrong type", key);
        return false;
    }
    out = value.GetInt();
    return true;
}

bool Configuration::get(const std::string& key, double& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsNumber()) {
        warnWrongForm("%s(type): wrong type", key);
        return false;
    }
    out = value.GetDouble();
    return true;
}

bool Configuration::get(const std::string& key, float& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsNumber()) {
        warnWrongForm("%s(type): wrong type", key);
        return false;
    }
    out = static_cast<float>(value.GetDouble());
    return true;
}

bool Configuration::get(const std::string& key, bool& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsBool()) {
        warnWrongForm("%s(type): wrong type", key);
        return false;
    }
    out = value.GetBool();
    return true;
}

bool Configuration::get(const std::string& key, Eigen::Matrix3d& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsArray()) {
        warnWrongForm("%s(Matrix3d): value is not an array", key);
        return false;
    }
    if (!isMatrix3(value)) {
        warnWrongForm("%s(Matrix3d): value is not three rows of three numbers", key);
        return false;
    }
    for (rapidjson::SizeType r = 0; r < 3; ++r) {
        for (rapidjson::SizeType c = 0; c < 3; ++c)
            out(r, c) = value[r][c].GetDouble();
    }
    return true;
}

bool Configuration::get(const std::string& key, Eigen::Vector3d& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const rapidjson::Value* found = findValue(*m_document, key);
    if (!found)
        return false;
    const rapidjson::Value& value = *found;
    if (!value.IsArray()) {
        warnWrongForm("%s(Vector3d): value is not an array", key);
        return false;
    }
    if (!isNumberArray(value, 3)) {
        warnWrongForm("%s(Vector3d): value is not three numbers", key);
        return false;
    }
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        out(i) = value[i].GetDouble();
    return true;
}

bool Configuration::get(const std::string& key, Configuration& out) const
{
    if (&out == this) {
        Configuration nested;
        if (!get(key, nested))
            return false;
        out = nested;
        return true;
    }
    std::scoped_lock lock(m_mutex, out.m_mutex);
    const rapidjson::Value* value = findValue(*m_document, key);
    if (!value)
        return false;
    if (!value->IsObject()) {
        warnWrongForm("%s(Configuration): value is not a Configuration", key);
        return false;
    }
    auto document = std::make_unique<rapidjson::Document>();
    document->CopyFrom(*value, document->GetAllocator());
    out.m_document = std::move(document);
    return true;
}

std::string Configuration::get(const std::string& key, const char* defaultValue) const
{
    std::string value;
    if (get(key, value))
        return value;
    return defaultValue ? std::string(defaultValue) : std::string();
}

namespace {

void setMember(rapidjson::Document& document, const std::string& key, rapidjson::Value& value)
{
    const auto member = document.FindMember(key.c_str());
    if (member != document.MemberEnd()) {
        member->value = value; // moves; the member keeps its place
        return;
    }
    rapidjson::Value name(key.c_str(), document.GetAllocator());
    document.AddMember(name, value, document.GetAllocator());
}

} // namespace

void Configuration::set(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    rapidjson::Value v(
        value.c_str(), static_cast<rapidjson::SizeType>(value.size()), m_document->GetAllocator());
    setMember(*m_document, key, v);
}

void Configuration::set(const std::string& key, const char* value)
{
    set(key, std::string(value ? value : ""));
}

void Configuration::set(const std::string& key, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    rapidjson::Value v(value);
    setMember(*m_document, key, v);
}

void Configuration::set(const std::string& key, float value)
{
    set(key, static_cast<double>(value));
}

void Configuration::set(const std::string& key, double value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    rapidjson::Value v(value);
    setMember(*m_document, key, v);
}

void Configuration::set(const std::string& key, bool value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    rapidjson::Value v(value);
    setMember(*m_document, key, v);
}

void Configuration::set(const std::string& key, const Eigen::Matrix3d& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& allocator = m_document->GetAllocator();
    rapidjson::Value rows(rapidjson::kArrayType);
    for (int r = 0; r < 3; ++r) {
        rapidjson::Value row(rapidjson::kArrayType);
        for (int c = 0; c < 3; ++c)
            row.PushBack(value(r, c), allocator);
        rows.PushBack(row, allocator);
    }
    setMember(*m_document, key, rows);
}

void Configuration::set(const std::string& key, const Eigen::Vector3d& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& allocator = m_document->GetAllocator();
    rapidjson::Value v(rapidjson::kArrayType);
    for (int i = 0; i < 3; ++i)
        v.PushBack(value(i), allocator);
    setMember(*m_document, key, v);
}

std::string Configuration::toJson() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    m_document->Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace core
