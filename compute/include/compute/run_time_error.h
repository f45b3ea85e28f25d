#pragma once

#include <cstdint>
#include <exception>

namespace tallisk {

// Run-time error numbers raised by the number model.
namespace error_number {
inline constexpr std::int32_t invalid_argument = 5;
inline constexpr std::int32_t overflow = 6;
inline constexpr std::int32_t division_by_zero = 11;
inline constexpr std::int32_t type_mismatch = 13;
}  // namespace error_number

// A failed conversion or arithmetic step; only the operation handlers catch it.
class run_time_error : public std::exception {
public:
    explicit run_time_error(std::int32_t number) noexcept : number_(number) {}
    std::int32_t number() const noexcept { return number_; }
    const char* what() const noexcept override { return "run-time error"; }

private:
    std::int32_t number_;
};

}  // namespace tallisk
