#pragma once

// Whether the host can start the program when the user signs in, and whether it currently does.
class SelvaneStartupState
{
public:
    constexpr SelvaneStartupState() = default;
    constexpr SelvaneStartupState(bool supported, bool enabled)
        : m_supported(supported)
        , m_enabled(enabled)
    {}

    constexpr bool supported() const { return m_supported; }
    constexpr bool enabled() const { return m_enabled; }

    friend constexpr bool operator==(const SelvaneStartupState &, const SelvaneStartupState &) = default;

private:
    bool m_supported = false;
    bool m_enabled = false;
};

// What a host without launch-at-startup support reports.
inline constexpr SelvaneStartupState unsupportedStartupState{false, false};
