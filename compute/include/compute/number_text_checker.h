#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallisk {

// is_numeric_text for a text that changes by edits, reading only from the last mark of the
// grammar's state before an edit to the first mark after it where the state is as before.
class number_text_checker {
public:
    // Reads the whole text under the separator.
    bool check(std::u16string_view text, std::u16string_view separator);
    // `text` is the text last checked or updated, with the `removed` code units at `position`
    // replaced by `inserted` ones.
    bool update(std::u16string_view text, std::size_t position, std::size_t removed,
                std::size_t inserted);
    bool numeric() const { return numeric_; }
    // The marks held: at most one per position of the text, so memory follows the text.
    std::size_t marks_held() const { return marks_.size(); }

    // How far apart the marks are placed.
    static constexpr std::size_t mark_spacing = 4096;

private:
    struct mark {
        std::size_t at;  // the state after text[0, at)
        std::uint8_t state;
    };
    std::uint8_t read(std::uint8_t state, std::u16string_view part) const;
    // Reads on from the last of `marks_` to the end of the text, or to where the state meets
    // one of `after` (marks past the edit, at their places in the new text).
    void read_on(std::u16string_view text, std::vector<mark> after);

    std::u16string separator_;
    // A separator of one code unit that no other part of the grammar uses; any other one is
    // checked by reading the whole text each time.
    bool follows_edits_ = false;
    std::vector<mark> marks_;
    std::uint8_t end_state_ = 0;
    bool numeric_ = false;
};

}  // namespace tallisk
