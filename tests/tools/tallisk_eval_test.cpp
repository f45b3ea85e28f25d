// Runs the built tallisk-eval on input lines and checks its exact answer lines.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct run_result {
    std::string output;
    int exit_status = -1;
};

// Runs tallisk-eval with `arguments`, standard input taken from `input`.
run_result run_eval(const std::string& input, const std::string& arguments = "") {
    static int run_count = 0;
    // Test processes may run in parallel: the file name holds the process id.
    const std::string input_path = testing::TempDir() + "tallisk_eval_input_" +
                                   std::to_string(getpid()) + "_" + std::to_string(++run_count);
    {
        std::ofstream file(input_path, std::ios::binary);
        file.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const std::string command =
        std::string("'") + TALLISK_EVAL_PATH + "' " + arguments + " < '" + input_path + "'";
    run_result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(input_path.c_str());
    return result;
}

std::vector<std::string> split_lines(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start));
    if (start < output.size()) lines.push_back(output.substr(start) + "<no end of line>");
    return lines;
}

struct eval_case {
    const char* name;
    const char* separator;
    std::string line;
    std::string answer;
};

// An operation with its texts, joined by tabs as tallisk-eval reads them.
std::string request(std::string operation, std::string a) {
    return operation + "\t" + a;
}
std::string request(std::string operation, std::string a, std::string b) {
    return operation + "\t" + a + "\t" + b;
}

const std::vector<eval_case>& eval_cases() {
    static const std::vector<eval_case> cases = {
        // Decimal arithmetic, exact wherever the outcome fits.
        {"add_tenths", ".", request("add", "0.1", "0.2"), "ok\t0.3"},
        {"add_trailing_zeros", ".", request("add", "1.10", "2.20"), "ok\t3.3"},
        {"add_beyond_double_digits", ".", request("add", "12345678901234567890", "1"),
         "ok\t12345678901234567891"},
        {"add_different_scales", ".", request("add", "1.5", "0.25"), "ok\t1.75"},
        {"add_overflow", ".", request("add", "79228162514264337593543950335", "1"), "err\t6"},
        {"add_opposites_zero", ".", request("add", "-1.5", "1.50"), "ok\t0"},
        {"subtract_smallest", ".", request("subtract", "1", "0.0000000000000000000000000001"),
         "ok\t0.9999999999999999999999999999"},
        {"subtract_order", ".", request("subtract", "2", "5"), "ok\t-3"},
        {"multiply_whole_result", ".", request("multiply", "1.5", "2"), "ok\t3"},
        {"multiply_overflow", ".", request("multiply", "100000000000000000000", "1000000000"),
         "err\t6"},
        {"multiply_square_overflow", ".",
         request("multiply", "12345678901234567890", "12345678901234567890"), "err\t6"},
        {"multiply_underflow", ".", request("multiply", "0.0000000001", "0.0000000000000000000001"),
         "ok\t0"},
        {"multiply_signs", ".", request("multiply", "-0.5", "-4"), "ok\t2"},
        {"divide_one_third", ".", request("divide", "1", "3"),
         "ok\t0.3333333333333333333333333333"},
        {"divide_two_thirds", ".", request("divide", "2", "3"),
         "ok\t0.6666666666666666666666666667"},
        {"divide_ten_thirds", ".", request("divide", "10", "3"),
         "ok\t3.3333333333333333333333333333"},
        {"divide_hundred_thirds", ".", request("divide", "100", "3"),
         "ok\t33.333333333333333333333333333"},
        {"divide_exact", ".", request("divide", "10", "4"), "ok\t2.5"},
        {"divide_by_zero", ".", request("divide", "1", "0"), "err\t11"},
        {"divide_zero_by_zero", ".", request("divide", "0", "0"), "err\t11"},
        {"divide_overflow", ".", request("divide", "79228162514264337593543950335", "0.5"),
         "err\t6"},
        // The texts are converted A first, so A's error wins.
        {"a_converted_first", ".", request("add", "abc", "1E+30"), "err\t13"},
        {"b_error", ".", request("add", "1", "1E+30"), "err\t6"},

        // Power in doubles.
        {"power_root_two", ".", request("power", "2", "0.5"), "ok\t1.4142135623731"},
        {"power_whole", ".", request("power", "2", "10"), "ok\t1024"},
        {"power_below_exponent_form", ".", request("power", "10", "14"), "ok\t100000000000000"},
        {"power_exponent_form", ".", request("power", "10", "15"), "ok\t1E+15"},
        {"power_overflow", ".", request("power", "10", "400"), "err\t6"},
        {"power_underflow", ".", request("power", "10", "-400"), "ok\t0"},
        {"power_large_square", ".", request("power", "12345678901234567890", "2"),
         "ok\t1.52415787532388E+38"},
        {"power_exponent_one", ".", request("power", "12345678901234567891", "1"),
         "ok\t1.23456789012346E+19"},
        {"power_negative_base_odd", ".", request("power", "-8", "3"), "ok\t-512"},
        {"power_zero_to_zero", ".", request("power", "0", "0"), "ok\t1"},
        {"power_zero_negative_exponent", ".", request("power", "0", "-1"), "err\t11"},
        {"power_negative_base_fraction", ".", request("power", "-8", "0.5"), "err\t5"},

        // Bitwise operations on rounded 32-bit integers.
        {"and", ".", request("and", "7", "3"), "ok\t3"},
        {"and_half_to_even_down", ".", request("and", "2.5", "7"), "ok\t2"},
        {"and_half_to_even_up", ".", request("and", "3.5", "7"), "ok\t4"},
        {"and_negative_half", ".", request("and", "-2.5", "-1"), "ok\t-2"},
        {"and_out_of_range", ".", request("and", "2147483648", "1"), "err\t6"},
        {"and_b_tie_beyond_range", ".", request("and", "1", "2147483647.5"), "err\t6"},
        {"or_tie_to_smallest", ".", request("or", "0", "-2147483648.5"), "ok\t-2147483648"},
        {"or", ".", request("or", "5", "3"), "ok\t7"},
        {"or_negative", ".", request("or", "-8", "3"), "ok\t-5"},
        {"and_negative_pattern", ".", request("and", "-1", "255"), "ok\t255"},
        {"xor", ".", request("xor", "5", "3"), "ok\t6"},
        {"xor_extremes", ".", request("xor", "2147483647", "-1"), "ok\t-2147483648"},

        // One-argument functions.
        {"negate_zero", ".", request("negate", "0"), "ok\t0"},
        {"negate_negative_zero", ".", request("negate", "-0"), "ok\t0"},
        {"negate_keeps_digits", ".", request("negate", "1.50"), "ok\t-1.5"},
        {"negate_negative", ".", request("negate", "-2"), "ok\t2"},
        {"negate_too_large", ".", request("negate", "1E+29"), "err\t6"},
        {"square_large", ".", request("square", "12345678901234567890"),
         "ok\t1.52415787532388E+38"},
        {"square_reads_decimal", ".", request("square", "1E+30"), "err\t6"},
        {"cube_negative", ".", request("cube", "-2"), "ok\t-8"},
        {"root_double", ".", request("root_double", "2"), "ok\t1.4142135623731"},
        {"root_double_beyond_decimal", ".", request("root_double", "1E+30"), "ok\t1E+15"},
        {"root_double_negative", ".", request("root_double", "-4"), "err\t5"},
        {"root_double_not_numeric", ".", request("root_double", "four"), "err\t13"},
        {"root_decimal", ".", request("root_decimal", "2"), "ok\t1.4142135623731"},
        {"root_decimal_reads_decimal", ".", request("root_decimal", "1E+30"), "err\t6"},
        {"root_decimal_negative", ".", request("root_decimal", "-1"), "err\t5"},
        {"sin_zero", ".", request("sin", "0"), "ok\t0"},
        {"sin_negative_zero", ".", request("sin", "-0"), "ok\t0"},
        {"sin_quarter_turn", ".", request("sin", "1.5707963267949"), "ok\t1"},
        {"sin_overflow", ".", request("sin", "1E+400"), "err\t6"},
        {"cos_zero", ".", request("cos", "0"), "ok\t1"},
        {"cos_half_turn", ".", request("cos", "3.14159265358979"), "ok\t-1"},
        {"tan_zero", ".", request("tan", "0"), "ok\t0"},
        {"tan_eighth_turn", ".", request("tan", "0.7853981633974483"), "ok\t1"},

        // The number grammar.
        {"numeric_empty", ".", request("is_numeric", ""), "ok\tfalse"},
        {"numeric_letters", ".", request("is_numeric", "abc"), "ok\tfalse"},
        {"numeric_blanks_around", ".", request("is_numeric", " 12 "), "ok\ttrue"},
        {"numeric_blanks_only", ".", request("is_numeric", "   "), "ok\tfalse"},
        {"numeric_trailing_separator", ".", request("is_numeric", "5."), "ok\ttrue"},
        {"numeric_leading_separator", ".", request("is_numeric", ".5"), "ok\ttrue"},
        {"numeric_exponent", ".", request("is_numeric", "1E5"), "ok\ttrue"},
        {"numeric_signed_everything", ".", request("is_numeric", "+.5e-3"), "ok\ttrue"},
        {"numeric_beyond_double", ".", request("is_numeric", "1E+400"), "ok\ttrue"},
        {"numeric_separator_alone", ".", request("is_numeric", "."), "ok\tfalse"},
        {"numeric_sign_alone", ".", request("is_numeric", "-"), "ok\tfalse"},
        {"numeric_two_separators", ".", request("is_numeric", "1..5"), "ok\tfalse"},
        {"numeric_other_separator", ".", request("is_numeric", "1,5"), "ok\tfalse"},
        {"numeric_grouping", ".", request("is_numeric", "1 000"), "ok\tfalse"},
        {"numeric_blank_after_sign", ".", request("is_numeric", "- 1"), "ok\tfalse"},
        {"numeric_sign_after", ".", request("is_numeric", "1-"), "ok\tfalse"},
        {"numeric_parentheses", ".", request("is_numeric", "(1)"), "ok\tfalse"},
        {"numeric_currency", ".", request("is_numeric", "$1"), "ok\tfalse"},
        {"numeric_hexadecimal", ".", request("is_numeric", "&H1A"), "ok\tfalse"},
        {"numeric_hexadecimal_c", ".", request("is_numeric", "0x1A"), "ok\tfalse"},
        {"numeric_bare_exponent", ".", request("is_numeric", "1e"), "ok\tfalse"},
        {"numeric_signed_bare_exponent", ".", request("is_numeric", "1e+"), "ok\tfalse"},
        {"numeric_exponent_without_digits", ".", request("is_numeric", "e5"), "ok\tfalse"},
        {"numeric_carriage_return", ".", request("is_numeric", "1\r"), "ok\tfalse"},
        {"numeric_vertical_blank", ".", request("is_numeric", "\v1"), "ok\tfalse"},
        {"numeric_no_break_space", ".",
         request("is_numeric",
                 "\xc2\xa0"
                 "1"),
         "ok\tfalse"},
        {"numeric_infinity", ".", request("is_numeric", "inf"), "ok\tfalse"},
        {"numeric_nul", ".", request("is_numeric", std::string("1\0", 2)), "ok\tfalse"},

        // Text to decimal: the fitting rule, ties to even.
        {"decimal_trailing_zero", ".", request("to_decimal", "1.50"), "ok\t1.5"},
        {"decimal_negative_zero", ".", request("to_decimal", "-0"), "ok\t0"},
        {"decimal_exponent", ".", request("to_decimal", "1.23456789012346E+15"),
         "ok\t1234567890123460"},
        {"decimal_largest_power", ".", request("to_decimal", "1E+28"),
         "ok\t10000000000000000000000000000"},
        {"decimal_too_large", ".", request("to_decimal", "1E+29"), "err\t6"},
        {"decimal_blanks", ".", request("to_decimal", " 12 "), "ok\t12"},
        {"decimal_bare_separators", ".", request("to_decimal", "5."), "ok\t5"},
        {"decimal_small_exponent", ".", request("to_decimal", "1E5"), "ok\t100000"},
        {"decimal_not_numeric", ".", request("to_decimal", "abc"), "err\t13"},
        {"decimal_empty", ".", request("to_decimal", ""), "err\t13"},
        {"decimal_largest", ".", request("to_decimal", "79228162514264337593543950335"),
         "ok\t79228162514264337593543950335"},
        {"decimal_largest_negative", ".", request("to_decimal", "-79228162514264337593543950335"),
         "ok\t-79228162514264337593543950335"},
        {"decimal_half_above_largest", ".",
         request("to_decimal", "79228162514264337593543950335.5"), "err\t6"},
        {"decimal_tie_to_even_integer", ".",
         request("to_decimal", "79228162514264337593543950334.5"),
         "ok\t79228162514264337593543950334"},
        {"decimal_smallest", ".", request("to_decimal", "0.0000000000000000000000000001"),
         "ok\t0.0000000000000000000000000001"},
        {"decimal_half_smallest_to_zero", ".",
         request("to_decimal", "0.00000000000000000000000000005"), "ok\t0"},
        {"decimal_above_half_smallest", ".",
         request("to_decimal", "0.000000000000000000000000000050001"),
         "ok\t0.0000000000000000000000000001"},
        {"decimal_tie_odd_goes_up", ".", request("to_decimal", "0.00000000000000000000000000015"),
         "ok\t0.0000000000000000000000000002"},
        {"decimal_tie_even_stays", ".", request("to_decimal", "0.00000000000000000000000000025"),
         "ok\t0.0000000000000000000000000002"},
        {"decimal_tie_after_one", ".", request("to_decimal", "1.00000000000000000000000000005"),
         "ok\t1"},
        {"decimal_below_smallest_double", ".", request("to_decimal", "1E-400"), "ok\t0"},
        {"decimal_fewer_fraction_digits", ".",
         request("to_decimal", "7.92281625142643375935439503355"),
         "ok\t7.922816251426433759354395034"},
        {"decimal_twenty_nine_digits", ".", request("to_decimal", "987654.32109876543210987654321"),
         "ok\t987654.3210987654321098765432"},
        {"decimal_many_digits", ".",
         request("to_decimal", "0.333333333333333333333333333333333333333333333333"),
         "ok\t0.3333333333333333333333333333"},

        // Text to double and the written form of doubles.
        {"double_beyond_decimal", ".", request("to_double", "1E+30"), "ok\t1E+30"},
        {"double_overflow", ".", request("to_double", "1E+400"), "err\t6"},
        {"double_underflow", ".", request("to_double", "1E-400"), "ok\t0"},
        {"double_not_numeric", ".", request("to_double", "1e"), "err\t13"},
        {"double_pi", ".", request("to_double", "3.14159265358979"), "ok\t3.14159265358979"},
        {"double_tenth", ".", request("to_double", "0.1"), "ok\t0.1"},
        {"double_largest_plain", ".", request("to_double", "999999999999999"),
         "ok\t999999999999999"},
        {"double_rounds_into_exponent_form", ".", request("to_double", "999999999999999.9"),
         "ok\t1E+15"},
        {"double_sixteen_digits", ".", request("to_double", "1234567890123456"),
         "ok\t1.23456789012346E+15"},
        {"double_text_tie_odd_up", ".", request("to_double", "123456789012345.5"),
         "ok\t123456789012346"},
        {"double_text_tie_even_stays", ".", request("to_double", "123456789012344.5"),
         "ok\t123456789012344"},
        {"double_smallest_plain", ".", request("to_double", "0.0001"), "ok\t0.0001"},
        {"double_rounds_up_to_plain", ".", request("to_double", "0.00009999999999999999"),
         "ok\t0.0001"},
        {"double_largest_exponent_below", ".", request("to_double", "0.00001"), "ok\t1E-05"},
        {"double_negative_small", ".", request("to_double", "-0.00001"), "ok\t-1E-05"},
        {"double_three_digit_exponent", ".", request("to_double", "1E-100"), "ok\t1E-100"},
        {"double_epsilon_half", ".", request("to_double", "5.55111512312578E-17"),
         "ok\t5.55111512312578E-17"},
        {"double_largest", ".", request("to_double", "1.7976931348623157E+308"),
         "ok\t1.79769313486232E+308"},
        {"double_negative_zero", ".", request("to_double", "-0"), "ok\t0"},
        {"double_half", ".", request("to_double", ".5"), "ok\t0.5"},

        // A "," locale.
        {"comma_add", ",", request("add", "0,1", "0,2"), "ok\t0,3"},
        {"comma_divide", ",", request("divide", "1", "3"), "ok\t0,3333333333333333333333333333"},
        {"comma_point_not_numeric", ",", request("is_numeric", "1.1"), "ok\tfalse"},
        {"comma_numeric", ",", request("is_numeric", "1,1"), "ok\ttrue"},
        {"comma_point_not_read", ",", request("to_decimal", "1.1"), "err\t13"},
        {"comma_decimal", ",", request("to_decimal", "1,50"), "ok\t1,5"},
        {"comma_double_exponent_form", ",", request("to_double", "1234567890123456"),
         "ok\t1,23456789012346E+15"},
        {"comma_double_small", ",", request("to_double", "0,00001"), "ok\t1E-05"},
        {"comma_root", ",", request("root_double", "2"), "ok\t1,4142135623731"},
        {"comma_and", ",", request("and", "2,5", "7"), "ok\t2"},

        // A separator of more than one byte (U+066B, the Arabic decimal separator).
        {"arabic_add", "\xd9\xab",
         request("add",
                 "0\xd9\xab"
                 "1",
                 "0\xd9\xab"
                 "2"),
         "ok\t0\xd9\xab"
         "3"},
        {"arabic_point_not_numeric", "\xd9\xab", request("is_numeric", "1.1"), "ok\tfalse"},
        {"arabic_half_separator", "\xd9\xab", request("is_numeric", "1\xd9"), "ok\tfalse"},
        {"arabic_double_exponent_form", "\xd9\xab", request("to_double", "1234567890123456"),
         "ok\t1\xd9\xab"
         "23456789012346E+15"},

        // Requests that name no operation or carry the wrong number of texts.
        {"unknown_operation", ".", request("modulo", "1", "2"), "err\t-1"},
        {"operation_case", ".", request("ADD", "1", "2"), "err\t-1"},
        {"binary_one_text", ".", request("add", "1"), "err\t-1"},
        {"binary_three_texts", ".", request("add", "1", "2") + "\t3", "err\t-1"},
        {"unary_two_texts", ".", request("negate", "1", "2"), "err\t-1"},
        {"operation_alone", ".", "negate", "err\t-1"},
        {"empty_line", ".", "", "err\t-1"},
        {"blanks_not_tabs", ".", "add 1 2", "err\t-1"},
        {"carriage_return_kept", ".", request("add", "1", "2\r"), "err\t13"},
    };
    return cases;
}

// All lines of one separator's cases go through one run, so the answers must also line up.
const std::vector<std::string>& answers_for(const std::string& separator) {
    static std::map<std::string, std::vector<std::string>> answers;
    const auto found = answers.find(separator);
    if (found != answers.end()) return found->second;
    std::string input;
    std::size_t line_count = 0;
    for (const eval_case& entry : eval_cases()) {
        if (entry.separator != separator) continue;
        input += entry.line + "\n";
        ++line_count;
    }
    const run_result result = run_eval(input, "--separator '" + separator + "'");
    EXPECT_EQ(result.exit_status, 0);
    std::vector<std::string> lines = split_lines(result.output);
    EXPECT_EQ(lines.size(), line_count) << "one answer line per input line";
    return answers.emplace(separator, std::move(lines)).first->second;
}

void PrintTo(const eval_case& entry, std::ostream* out) {
    *out << entry.name;
}

class eval_answers : public testing::TestWithParam<eval_case> {};

TEST_P(eval_answers, answer_line) {
    const eval_case& tested = GetParam();
    const std::string separator = tested.separator;
    std::size_t index = 0;
    for (const eval_case& entry : eval_cases()) {
        if (entry.name == std::string(tested.name)) break;
        if (entry.separator == separator) ++index;
    }
    const std::vector<std::string>& answers = answers_for(separator);
    ASSERT_LT(index, answers.size());
    EXPECT_EQ(answers[index], tested.answer);
}

INSTANTIATE_TEST_SUITE_P(table, eval_answers, testing::ValuesIn(eval_cases()),
                         [](const testing::TestParamInfo<eval_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(tallisk_eval, last_line_without_end_of_line_is_answered) {
    const run_result result = run_eval("add\t1\t2\nnegate\t5");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output, "ok\t3\nok\t-5\n");
}

TEST(tallisk_eval, empty_input_gives_no_answer) {
    const run_result result = run_eval("");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output, "");
}

TEST(tallisk_eval, empty_lines_each_get_an_answer) {
    EXPECT_EQ(run_eval("\n\nadd\t1\t1\n\n").output, "err\t-1\nerr\t-1\nok\t2\nerr\t-1\n");
}

TEST(tallisk_eval, bad_command_line_is_refused) {
    for (const char* arguments : {"--separator", "--unknown", "extra"}) {
        const run_result result = run_eval("add\t1\t2\n", std::string(arguments) + " 2>/dev/null");
        EXPECT_NE(result.exit_status, 0) << arguments;
        EXPECT_EQ(result.output, "") << arguments;
    }
}

// Lines of ten million bytes, and every byte value, in one run.
TEST(tallisk_eval, long_lines_and_any_bytes) {
    constexpr std::size_t long_size = 10'000'000;
    const std::string zeros(long_size, '0');
    // Every byte value except the end of line and, for the texts, the tab between them.
    std::string every_byte;
    std::string every_text_byte;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n') continue;
        every_byte.push_back(static_cast<char>(byte));
        if (byte != '\t') every_text_byte.push_back(static_cast<char>(byte));
    }
    const std::vector<std::pair<std::string, std::string>> lines = {
        {request("is_numeric", "1" + zeros), "ok\ttrue"},
        {request("to_decimal", "1" + zeros), "err\t6"},
        {request("to_double", "1" + zeros), "err\t6"},
        {request("to_decimal", "0." + zeros + "1"), "ok\t0"},
        {request("to_double", "0." + zeros + "1"), "ok\t0"},
        {request("to_decimal", zeros + "1.5" + zeros), "ok\t1.5"},
        {request("add", "1." + zeros + "1", "1"), "ok\t2"},
        {request("to_double", "0." + zeros + "1E+10000000"), "ok\t0.1"},
        {request("is_numeric", std::string(long_size, 'x')), "ok\tfalse"},
        {request("to_decimal", "1" + std::string(long_size, ' ')), "ok\t1"},
        {request("to_double", "1E-1" + zeros), "ok\t0"},
        {request("to_double", "1E+1" + zeros), "err\t6"},
        {request("to_decimal", "1E+" + zeros + "1"), "ok\t10"},
        {request("add", std::string(long_size, '\t')), "err\t-1"},
        {std::string(long_size, 'a'), "err\t-1"},
        {request("is_numeric", every_text_byte), "ok\tfalse"},
        {request("to_decimal", every_text_byte), "err\t13"},
        {every_byte, "err\t-1"},
    };
    std::string input;
    for (const auto& [line, answer] : lines) input += line + "\n";
    const run_result result = run_eval(input);
    EXPECT_EQ(result.exit_status, 0);
    const std::vector<std::string> answers = split_lines(result.output);
    ASSERT_EQ(answers.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(answers[i], lines[i].second) << "line " << i + 1;
}

}  // namespace
