#include "data/selvane_json_reader.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Collects each container's items on one shared stack and moves them into the container, reserved at
// its exact size, when it closes. The library's own tree builder grows every object one member at a
// time and copies every text, which makes it the slow part of reading a large reply.
class TreeBuilder : public nlohmann::json_sax<ordered_json>
{
public:
    std::optional<ordered_json> take() { return std::move(m_result); }

    bool null() override { return count() && add(nullptr); }
    bool boolean(bool value) override { return count() && add(value); }
    bool number_integer(number_integer_t value) override { return count() && add(value); }
    bool number_unsigned(number_unsigned_t value) override { return count() && add(value); }
    bool number_float(number_float_t value, const string_t &) override { return count() && add(value); }
    bool string(string_t &value) override { return count() && add(std::move(value)); }
    bool binary(binary_t &) override { return false; } // never produced from JSON text

    bool start_object(std::size_t) override { return open(); }
    bool key(string_t &name) override
    {
        m_keys.push_back(std::move(name));
        return true;
    }
    bool end_object() override;

    bool start_array(std::size_t) override { return open(); }
    bool end_array() override;

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    // Where a container's items start on the value stack (and, for an object, on the key stack).
    struct Open
    {
        std::size_t firstValue;
        std::size_t firstKey;
    };

    bool open()
    {
        if (m_open.size() == kMaxJsonDepth || !count())
            return false;
        m_open.push_back({m_values.size(), m_keys.size()});
        return true;
    }

    // Every value counts once: a list or an object when it opens, any other value as it comes.
    bool count() { return ++m_valueCount <= kMaxJsonValues; }

    bool add(ordered_json &&value)
    {
        if (m_open.empty())
            m_result = std::move(value);
        else
            m_values.push_back(std::move(value));
        return true;
    }

    std::vector<ordered_json> m_values;
    std::vector<std::string> m_keys;
    std::vector<Open> m_open;
    std::optional<ordered_json> m_result;
    std::size_t m_valueCount = 0;
};

// Beyond this many members a duplicate is looked up in an index rather than by a scan, so an object of
// many thousand members does not cost a scan per member.
constexpr std::size_t kScanLimit = 32;

bool TreeBuilder::end_object()
{
    const Open open = m_open.back();
    m_open.pop_back();
    const std::size_t count = m_values.size() - open.firstValue;

    ordered_json object = ordered_json::object();
    // The member list as the vector it is, for access by position.
    auto &members =
        static_cast<ordered_json::object_t::Container &>(object.get_ref<ordered_json::object_t &>());
    members.reserve(count);
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < count; ++i) {
        std::string &name = m_keys[open.firstKey + i];
        ordered_json &value = m_values[open.firstValue + i];
        std::size_t place = members.size();
        if (count <= kScanLimit) {
            for (std::size_t m = 0; m < members.size() && place == members.size(); ++m) {
                if (members[m].first == name)
                    place = m;
            }
        } else if (const auto found = index.find(name); found != index.end()) {
            place = found->second;
        }
        if (place < members.size()) {
            members[place].second = std::move(value);
        } else {
            members.emplace_back(std::move(name), std::move(value));
            if (count > kScanLimit)
                index.emplace(members.back().first, place);
        }
    }
    m_keys.resize(open.firstKey);
    m_values.resize(open.firstValue);
    return add(std::move(object));
}

bool TreeBuilder::end_array()
{
    const Open open = m_open.back();
    m_open.pop_back();

    ordered_json list = ordered_json::array();
    auto &items = list.get_ref<ordered_json::array_t &>();
    items.reserve(m_values.size() - open.firstValue);
    std::move(m_values.begin() + std::ptrdiff_t(open.firstValue), m_values.end(), std::back_inserter(items));
    m_values.resize(open.firstValue);
    return add(std::move(list));
}

} // namespace

std::optional<ordered_json> readJson(QByteArrayView text)
{
    // The library's reader takes a NUL for the end of the text and would ignore what follows it.
    if (!text.isEmpty() && std::memchr(text.data(), 0, size_t(text.size())) != nullptr)
        return std::nullopt;
    TreeBuilder builder;
    if (!ordered_json::sax_parse(text.begin(), text.end(), &builder))
        return std::nullopt;
    return builder.take();
}
