#pragma once

#include <string_view>

namespace zt::log {

// Severity of a record; value orders the levels, name is what the console shows.
struct Level {
    std::string_view name;
    int value;

    friend constexpr bool operator==(Level a, Level b) { return a.value == b.value; }
    friend constexpr auto operator<=>(Level a, Level b) { return a.value <=> b.value; }
};

namespace levels {
inline constexpr Level All{"ALL", 0};
inline constexpr Level Finest{"FINEST", 300};
inline constexpr Level Finer{"FINER", 400};
inline constexpr Level Fine{"FINE", 500};
inline constexpr Level Config{"CONFIG", 700};
inline constexpr Level Info{"INFO", 800};
inline constexpr Level Warning{"WARNING", 900};
inline constexpr Level Severe{"SEVERE", 1000};
inline constexpr Level Shout{"SHOUT", 1200};
inline constexpr Level Off{"OFF", 2000};
}  // namespace levels

}  // namespace zt::log
