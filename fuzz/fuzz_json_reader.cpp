// The JSON reader against the library's own parser: the same verdict and the same value, except that
// the reader also refuses a raw NUL, nesting deeper than its limit and more values than its budget.
#include "data/selvane_json_reader.h"

#include "fuzz_support.h"

#include <cstring>

using nlohmann::ordered_json;

namespace {

// Validates like the library's parser and measures the deepest nesting and the number of values, without
// building anything.
class DepthGauge : public nlohmann::json_sax<ordered_json>
{
public:
    std::size_t deepest = 0;
    std::size_t values = 0;

    bool null() override { return count(); }
    bool boolean(bool) override { return count(); }
    bool number_integer(number_integer_t) override { return count(); }
    bool number_unsigned(number_unsigned_t) override { return count(); }
    bool number_float(number_float_t, const string_t &) override { return count(); }
    bool string(string_t &) override { return count(); }
    bool binary(binary_t &) override { return count(); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t &) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    bool count()
    {
        ++values;
        return true;
    }
    bool open()
    {
        deepest = std::max(deepest, ++m_depth);
        return count();
    }
    bool close()
    {
        --m_depth;
        return true;
    }

    std::size_t m_depth = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *text = reinterpret_cast<const char *>(data);
    const std::optional<ordered_json> read = readJson(QByteArrayView(text, qsizetype(size)));

    const bool hasNul = size > 0 && std::memchr(text, 0, size) != nullptr;
    DepthGauge gauge;
    const bool valid = !hasNul && ordered_json::sax_parse(text, text + size, &gauge);
    FUZZ_CHECK(read.has_value() ==
               (valid && gauge.deepest <= kMaxJsonDepth && gauge.values <= kMaxJsonValues));
    if (!read)
        return 0;

    // Within the limit, copying, comparing and writing are safe, and give the library's own value.
    const ordered_json expected = ordered_json::parse(text, text + size);
    FUZZ_CHECK(*read == expected);
    const ordered_json copy = *read;
    FUZZ_CHECK(copy.dump(-1, ' ', false, ordered_json::error_handler_t::replace) ==
               expected.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
    return 0;
}
