// Randomized model test: random statements on the string stores, mirrored in std::string, with
// every variable, kept temporary and store invariant checked after each statement.
#include <algorithm>
#include <random>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "host/low_memory.h"
#include "strings_fixture.h"

namespace {

// The BASIC rules on std::string, as the model's side of each function.

std::string model_left(const std::string& s, int64_t n) {
    return s.substr(0, size_t(std::clamp<int64_t>(n, 0, int64_t(s.size()))));
}

std::string model_right(const std::string& s, int64_t n) {
    // Clamping first keeps the subtraction below from wrapping: -2 becomes 0 and gives an empty
    // string, a count past the end gives the whole string.
    n = std::clamp<int64_t>(n, 0, int64_t(s.size()));
    return s.substr(s.size() - size_t(n));
}

// By position: the window start .. start + n - 1 (to the end without a count), cut to the
// positions 1 .. length that exist.
std::string model_mid(const std::string& s, int64_t start, int64_t n, bool count_given) {
    int64_t length = int64_t(s.size());
    // For "abcde", start -1 and count 4 cover positions -1 .. 2, which are cut to 1 .. 2 and give
    // "ab". A zero or negative count puts hi below lo and gives an empty string.
    int64_t lo = std::max<int64_t>(start, 1);
    int64_t hi = count_given ? std::min(start + n - 1, length) : length;
    return lo <= hi ? s.substr(size_t(lo - 1), size_t(hi - lo + 1)) : "";
}

// By position: source byte i goes to position start + i wherever both exist.
void model_mid_assign(std::string& d, int64_t start, int64_t n, const std::string& src,
                      bool count_given) {
    int64_t count = count_given ? n : int64_t(src.size());
    // The target never changes length. Writing "wxyz" to "abc" at start -1 skips i = 0 and 1, puts
    // y and z at the first two positions and gives "yzc".
    for (int64_t i = 0; i < count; ++i) {
        int64_t p = start - 1 + i;
        if (p >= 0 && p < int64_t(d.size()) && i < int64_t(src.size()))
            d[size_t(p)] = src[size_t(i)];
    }
}

int32_t model_instr(int32_t start, const std::string& s, const std::string& find,
                    bool start_given) {
    if (!start_given) start = 1;
    if (s.empty()) return 0;
    // A start of 0 or less searches from 1, but an empty search string then yields 0 instead of
    // the start. In "abc", searching for "" gives 2 from start 2, 0 from start 0, and 0 from start
    // 4, which is past the end.
    if (start <= 0) {
        start = 1;
        if (find.empty()) return 0;
    }
    if (start > int32_t(s.size())) return 0;
    if (find.empty()) return start;
    size_t at = s.find(find, size_t(start - 1));
    return at == std::string::npos ? 0 : int32_t(at + 1);
}

std::string mapped(std::string s, char (*f)(char)) {
    std::transform(s.begin(), s.end(), s.begin(), f);
    return s;
}
// Plain ASCII ranges instead of toupper, so the locale plays no part and high bytes such as 0xE9
// stay as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

std::string model_ltrim(const std::string& s) {
    // Only the space is trimmed; a NUL or another control character stops the search.
    size_t at = s.find_first_not_of(' ');
    return at == std::string::npos ? "" : s.substr(at);
}

std::string model_rtrim(const std::string& s) {
    size_t at = s.find_last_not_of(' ');
    return at == std::string::npos ? "" : s.substr(0, at + 1);
}

// The fixed-length rule: "abc" becomes "abc  " at length 5 and "ab" at length 2.
std::string fitted(const std::string& s, size_t length) {
    std::string result = s.substr(0, length);
    result.resize(length, ' ');
    return result;
}

int sign(int value) { return (value > 0) - (value < 0); }

// A library string paired with the text the model says it must hold; expressions build both sides
// together.
struct Value {
    string_desc* s;
    std::string text;
};

enum class Kind { Space, Cmem, Fixed };

struct Variable {
    Kind kind;
    string_desc* s;
    std::string text;
    uint8_t* storage;  // fixed-length only
    int32_t length;
};

struct Kept {
    string_desc* s;
    std::string text;
};

// Small starting sizes, so that every store is compacted and grows within a few hundred steps.
const StoreCapacities kSmallStores = {.string_space_bytes = 512,
                                      .home_list_slots = 4,
                                      .temp_list_slots = 4,
                                      .descriptor_block_records = 16,
                                      .free_stack_entries = 4,
                                      .cmem_top = 2048,
                                      .program_block_bytes = 64};

// The stores are globals and the constructor resets them, so only one Model can be in use at a
// time. Each operation runs on the library and on std::string with the same random arguments;
// expect() records a mismatch and check() compares the two sides and walks the stores.
class Model {
  public:
    explicit Model(uint32_t seed) : random_(seed) {
        reset_strings(kSmallStores);
        for (int i = 0; i < 8; ++i)
            variables_.push_back({Kind::Space, string_new(0, false), "", nullptr, 0});
        for (int i = 0; i < 3; ++i)
            variables_.push_back({Kind::Cmem, string_new_cmem(0, false), "", nullptr, 0});
        // These must stay the last two entries of variables_: leaf() and lset_rset() find the
        // fixed-length variables by counting back from the end.
        for (int32_t length : {5, 12}) {
            auto* storage = static_cast<uint8_t*>(program_alloc(uint32_t(length)));
            std::memset(storage, ' ', size_t(length));
            variables_.push_back({Kind::Fixed, string_from_fixed(storage, length, false),
                                  std::string(size_t(length), ' '), storage, length});
        }
        for (int i = 0; i < 12; ++i) literals_.push_back(random_text(number(0, 24)));
        // leaf() passes pointers to the bytes of literals_ to the library, so the vector is not
        // changed after this. The copy lets check_values() notice a write through such a pointer.
        literal_copies_ = literals_;
    }

    // One random statement.
    void step() {
        // The first four kinds run inside statement(), which cleans up after them. keep()
        // deliberately leaves its temporaries in the list, so marks and releases have something to
        // work on.
        int kind = number(0, 99);
        if (kind < 30) return statement([&] { assign(); });
        if (kind < 40) return statement([&] { mid_statement(); });
        if (kind < 50) return statement([&] { compare(); });
        if (kind < 55) return statement([&] { lset_rset(); });
        if (kind < 60) return recreate_variable();
        if (kind < 75) return keep();
        if (kind < 82) return marks_.push_back(temp_top);
        if (kind < 90) return release_to_mark();
        return free_kept();
    }

    // Everything still in the statement's temporaries goes, and the model is left as it was.
    void finish() {
        // Slot 0 is reserved, so mark 1 covers the whole temporary list.
        release(1);
        expect(temp_top == 1, "temp_top after the last release");
        for (Variable& v : variables_) string_free(v.s);
        // The descriptors are freed now; clearing the list keeps a later check() from reading
        // them. No step() may follow, since it would have no variable to pick.
        variables_.clear();
        expect(string_space_store.list.count == 0 && string_space_store.used == 0,
               "the string space is empty after every string was freed");
    }

    // The first inconsistency found, or empty.
    std::string check() {
        // A mismatch noted during the step is reported as it is, without walking stores that may
        // already be damaged.
        if (!failure_.empty()) return failure_;
        check_values();
        check_string_space();
        check_cmem_area();
        check_temp_list();
        check_free_stack();
        return failure_;
    }

  private:
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return number(0, 99) < percent; }

    // Letters of both cases, spaces, a NUL and high bytes: what the case and trim rules look at.
    std::string random_text(int length) {
        // The characters @ [ ` { lie directly outside the letter ranges and catch an off-by-one in
        // case mapping. sizeof counts the closing NUL and number() includes its upper bound, hence
        // the - 2 below.
        static const char alphabet[] = "aAbBzZ  \x80\xe9@[`{";
        std::string s;
        for (int i = 0; i < length; ++i)
            s.push_back(chance(3) ? '\0' : alphabet[number(0, sizeof alphabet - 2)]);
        return s;
    }

    void expect(bool condition, const std::string& what) {
        // Only the first failure is kept, since later ones are often just its consequences.
        if (!condition && failure_.empty()) failure_ = what;
    }

    Variable& any_variable() { return variables_[size_t(number(0, int(variables_.size()) - 1))]; }

    Value filled(string_desc* s, const std::string& text) {
        // Skipped for empty text, because memcpy needs valid pointers even for zero bytes.
        if (!text.empty()) std::memcpy(s->chars, text.data(), text.size());
        return {s, text};
    }

    Value leaf() {
        switch (number(0, 6)) {
            case 0: {
                Variable& v = any_variable();
                return {v.s, v.text};
            }
            case 1: {
                const std::string& literal =
                    literals_[size_t(number(0, int(literals_.size()) - 1))];
                return {string_from_bytes(literal.data(), int32_t(literal.size())), literal};
            }
            case 2: {
                // An occasional text of 100 to 300 characters is large against the 512-byte string
                // space and pushes it to grow.
                std::string text = random_text(chance(5) ? number(100, 300) : number(0, 40));
                return filled(string_new(int32_t(text.size()), true), text);
            }
            case 3: {
                std::string text = random_text(number(0, 40));
                return filled(string_new_cmem(int32_t(text.size()), true), text);
            }
            case 4: {
                int code = number(0, 255);
                return {string_chr(code), std::string(1, char(code))};
            }
            case 5: {
                // Negative counts are included and must give an empty string.
                int n = number(-2, 20);
                return {string_fill(n, '#'), std::string(size_t(std::max(n, 0)), '#')};
            }
            default: {
                // A temporary view of a fixed-length variable's own storage, so a statement may
                // read from the very bytes it writes to.
                Variable& v = variables_[variables_.size() - 1 - size_t(number(0, 1))];
                return {string_from_fixed(v.storage, v.length, true), v.text};
            }
        }
    }

    Value expression(int depth) {
        // Depth bounds the recursion; the early exit mixes short expressions with deep ones.
        if (depth == 0 || chance(30)) return leaf();
        Value x = expression(depth - 1);
        int length = int(x.text.size());
        switch (number(0, 7)) {
            case 0:
            case 1: {
                // x stays in use while y is built, so its characters must survive a compaction or
                // growth of the store in between.
                Value y = expression(depth - 1);
                return {string_concat(x.s, y.s), x.text + y.text};
            }
            case 2: {
                // From -2 to length + 2, which covers negative, zero, exact and too large counts.
                int n = number(-2, length + 2);
                return {string_left(x.s, n), model_left(x.text, n)};
            }
            case 3: {
                int n = number(-2, length + 2);
                return {string_right(x.s, n), model_right(x.text, n)};
            }
            case 4: {
                int start = number(-2, length + 3), n = number(-2, length + 3);
                // Without a count, n is still passed as a random value, and the library has to
                // ignore it.
                bool given = chance(70);
                return {string_mid(x.s, start, n, given), model_mid(x.text, start, n, given)};
            }
            case 5:
                return chance(50) ? Value{string_ucase(x.s), mapped(x.text, upper)}
                                  : Value{string_lcase(x.s), mapped(x.text, lower)};
            case 6:
                return {string_ltrim(x.s), model_ltrim(x.text)};
            default:
                return {string_rtrim(x.s), model_rtrim(x.text)};
        }
    }

    // A statement: temporaries made inside it are released at its end with its mark.
    template <typename Body>
    void statement(Body body) {
        // Taken before the body runs, so temporaries kept from earlier steps lie below the mark
        // and survive the release.
        int32_t mark = temp_top;
        body();
        int32_t value = number(-5, 5);
        expect(string_release_temps(mark, value) == value, "release_temps returns its value");
        expect(temp_top <= mark, "temp_top above the statement's mark after the release");
    }

    void assign() {
        Variable& v = any_variable();
        // The expression may contain v itself, so assigning a variable to itself or to a part of
        // itself is covered.
        Value x = expression(3);
        string_assign(v.s, x.s);
        v.text = v.kind == Kind::Fixed ? fitted(x.text, size_t(v.length)) : x.text;
    }

    void mid_statement() {
        Variable& v = any_variable();
        Value x = expression(2);
        int length = int(v.text.size());
        int start = number(-3, length + 2), n = number(-3, length + 2);
        bool given = chance(60);
        string_mid_assign(v.s, start, n, x.s, given);
        // x.text is a separate copy, so if the source overlaps the target, the library must give
        // the result of reading the whole source before writing.
        model_mid_assign(v.text, start, n, x.text, given);
    }

    void compare() {
        Variable& v = any_variable();
        Value x = expression(2);
        // std::string compares chars as unsigned, so 0x80 sorts after 'z'. Only the sign of its
        // result is defined, hence sign().
        int order = sign(x.text.compare(v.text));
        // Folding to lower case matters for the order: '[' (0x5B) sorts before 'a' (0x61) but
        // would sort after 'A' (0x41).
        int order_nocase = sign(mapped(x.text, lower).compare(mapped(v.text, lower)));
        expect(string_compare(x.s, v.s) == order, "string_compare");
        expect(string_compare_nocase(x.s, v.s) == order_nocase, "string_compare_nocase");
        // Equality returns the BASIC truth value: -1 for true, 0 for false.
        expect(string_equal(x.s, v.s) == (order == 0 ? -1 : 0), "string_equal");
        int32_t start = number(-2, int(x.text.size()) + 2);
        bool given = chance(50);
        // A piece of 0 to 3 characters from the variable; it can be found when x was built from
        // the same variable, and it also covers the empty search string.
        std::string find = model_mid(v.text, number(1, 4), number(0, 3), true);
        expect(string_instr(start, x.s, string_from_bytes(find.data(), int32_t(find.size())),
                            given) == model_instr(start, x.text, find, given),
               "string_instr");
    }

    void lset_rset() {
        Variable& v = variables_[variables_.size() - 1 - size_t(number(0, 1))];
        Value x = expression(2);
        size_t n = std::min(x.text.size(), v.text.size());
        if (chance(50)) {
            string_lset(v.s, x.s);
            v.text = fitted(x.text, v.text.size());
        } else {
            string_rset(v.s, x.s);
            // RSET pads on the left but cuts on the right: in 5 characters "ab" becomes "   ab"
            // and "abcdefg" becomes "abcde".
            v.text = std::string(v.text.size() - n, ' ') + x.text.substr(0, n);
        }
    }

    void recreate_variable() {
        Variable& v = any_variable();
        string_free(v.s);
        if (v.kind == Kind::Fixed) {
            // The storage outlives its descriptor, so the new one must show the old text and
            // v.text stays unchanged.
            v.s = string_from_fixed(v.storage, v.length, false);
            return;
        }
        v.s = v.kind == Kind::Cmem ? string_new_cmem(0, false) : string_new(0, false);
        v.text.clear();
    }

    // A temporary that outlives its statement, as a result waiting for a later release. Views
    // of fixed-length storage change with their variable, so only other temporaries are kept.
    void keep() {
        Value x = expression(2);
        // The result may be a variable itself, which is no temporary and must not be freed by
        // free_kept().
        if (x.s->is_temp && !x.s->is_fixed) kept_.push_back({x.s, x.text});
    }

    void release(int32_t mark) {
        std::vector<Kept> surviving;
        // Sorted out before the release, because the descriptors at or above the mark must not be
        // read afterwards.
        for (const Kept& k : kept_) {
            if (k.s->temp_index < mark) surviving.push_back(k);
        }
        string_release_temps(mark, 0);
        // Not an equality, as free_kept() may already have lowered temp_top below a mark taken
        // earlier.
        expect(temp_top <= mark, "temp_top above the mark after a release");
        kept_ = surviving;
        marks_.erase(
            std::remove_if(marks_.begin(), marks_.end(), [&](int32_t m) { return m > temp_top; }),
            marks_.end());
    }

    void release_to_mark() {
        // Usually the newest mark, so releases nest; sometimes 1, which drops everything, and
        // release() then removes the marks left above the new top.
        int32_t mark = marks_.empty() || chance(10) ? 1 : marks_.back();
        if (!marks_.empty()) marks_.pop_back();
        release(mark);
        if (mark == 1) expect(temp_top == 1, "temp_top is 1 once every temporary is gone");
    }

    void free_kept() {
        if (kept_.empty()) return;
        size_t i = size_t(number(0, int(kept_.size()) - 1));
        // Frees out of order, which can leave a released slot in the middle of the temporary list.
        string_free(kept_[i].s);
        kept_.erase(kept_.begin() + ptrdiff_t(i));
    }

    void check_values() {
        for (const Variable& v : variables_) {
            expect(text(v.s) == v.text,
                   "variable text: '" + text(v.s) + "' instead of '" + v.text + "'");
            // Index 0 means not listed, which works because slot 0 never holds a temporary.
            expect(v.s->temp_index == 0 && !v.s->is_temp, "a variable in the temporary list");
            // Assignments must write into the fixed storage in place, never give the descriptor a
            // new buffer.
            if (v.kind == Kind::Fixed)
                expect(v.s->chars == v.storage && v.s->len == v.length, "fixed storage");
        }
        for (const Kept& k : kept_) {
            expect(text(k.s) == k.text, "kept temporary text");
            expect(k.s->is_temp && temp_list.slots[k.s->temp_index] == k.s,
                   "kept temporary not listed");
        }
        expect(literals_ == literal_copies_, "a literal was written to");
        expect(text(empty_string) == "" && text(space_string) == " ", "the shared strings changed");
    }

    // Ascending, non-overlapping, inside the store, and the fill mark past the last one.
    void check_home_list(const HomeList& list, const uint8_t* start, int64_t fill, int64_t limit,
                         bool in_cmem, const char* name) {
        std::string where = std::string(name) + ": ";
        expect(list.count <= list.capacity + 1, where + "count above the storage");
        // Strings at offset 0 with length 10 and offset 16 with length 4 move previous_end to 10
        // and then 20; the gap is allowed, but the fill mark must be at least 20.
        int64_t previous_end = in_cmem ? kCmemFirstChar : 0;
        for (int32_t i = 0; i < list.count; ++i) {
            const string_desc* s = list.slots[i];
            // Freed strings leave a marker in the list, which has no descriptor to read.
            if (s == kReleasedSlot) continue;
            int64_t offset = s->chars - start;
            expect(s->home_index == i, where + "home_index");
            expect(bool(s->in_cmem) == in_cmem && !s->is_fixed && !s->is_readonly, where + "flags");
            expect(offset >= previous_end, where + "not ascending or overlapping");
            previous_end = offset + s->len;
        }
        expect(previous_end <= fill && fill <= limit,
               where + "fill mark before the last live string");
    }

    void check_string_space() {
        const StringSpace& space = string_space_store;
        check_home_list(space.list, space.start, space.used, space.size, false, "string space");
    }

    void check_cmem_area() {
        const CmemArea& area = cmem_area;
        check_home_list(area.list, area.start, area.cmem_used, area.cmem_top, true, "cmem area");
        for (int32_t i = 0; i < area.list.count; ++i) {
            const string_desc* s = area.list.slots[i];
            if (s == kReleasedSlot || !s->cmem_descriptor) continue;
            const uint8_t* d = s->cmem_descriptor;
            expect(s->cmem_descriptor_offset >= area.cmem_top, "cmem descriptor below cmem_top");
            // Length and offset are 16-bit values, low byte first: a length of 300 is 0x2C, 0x01.
            // The offset must follow the string when a compaction moves it.
            expect((d[0] | d[1] << 8) == s->len, "cmem descriptor length");
            expect((d[2] | d[3] << 8) == s->chars - area.start, "cmem descriptor offset");
        }
    }

    void check_temp_list() {
        expect(temp_top >= 1 && temp_list.slots[0] == nullptr, "slot 0 of the temporary list");
        // Holes are allowed below the top, but a released slot at the top must be dropped from the
        // list.
        expect(temp_top == 1 || temp_list.slots[temp_top - 1] != kReleasedSlot,
               "released slot at the top");
        for (int32_t i = 1; i < temp_top; ++i) {
            const string_desc* s = temp_list.slots[i];
            if (s == kReleasedSlot) continue;
            expect(s->temp_index == i && s->is_temp, "temporary list slot " + std::to_string(i));
        }
    }

    // Released descriptors are distinct and none of them is still in use.
    void check_free_stack() {
        const DescriptorPool& pool = descriptor_pool;
        // A descriptor pushed twice collapses to one entry in the set, so the set comes out
        // smaller than free_count.
        std::unordered_set<const string_desc*> released(pool.free_stack,
                                                        pool.free_stack + pool.free_count);
        expect(released.size() == size_t(pool.free_count), "a descriptor released twice");
        for (const Variable& v : variables_)
            expect(!released.count(v.s), "a variable's descriptor released");
        for (const Kept& k : kept_)
            expect(!released.count(k.s), "a kept temporary's descriptor released");
        for (int32_t i = 1; i < temp_top; ++i) {
            expect(!released.count(temp_list.slots[i]), "a listed temporary's descriptor released");
        }
    }

    // The only source of choices, so a seed and step from a failure message can be replayed.
    std::mt19937 random_;
    std::vector<Variable> variables_;
    std::vector<Kept> kept_;
    // Values of temp_top saved by step(), used by release_to_mark() with the newest first.
    std::vector<int32_t> marks_;
    std::vector<std::string> literals_;
    std::vector<std::string> literal_copies_;
    std::string failure_;
};

// Whether a run compacted and grew every store.
struct Exercised {
    bool string_space = false, string_list = false, cmem_area = false, cmem_list = false;
    bool temp_list = false, free_stack = false, descriptor_blocks = false;

    void note() {
        // Results are or-ed over the seeds, so it is enough that one run reached each limit. The
        // :: below is needed where a member has the same name as the global store.
        string_space |= string_space_store.compactions > 0 &&
                        string_space_store.size > kSmallStores.string_space_bytes;
        string_list |= string_space_store.list.capacity > kSmallStores.home_list_slots;
        cmem_area |= ::cmem_area.compactions > 0;
        cmem_list |= ::cmem_area.list.capacity > kSmallStores.home_list_slots;
        temp_list |= ::temp_list.capacity > kSmallStores.temp_list_slots;
        free_stack |= descriptor_pool.free_capacity > kSmallStores.free_stack_entries;
        descriptor_blocks |= descriptor_pool.blocks > 1;
    }
};

}  // namespace

TEST(StringsModel, RandomStatementsKeepEveryStringAndStoreConsistent) {
    constexpr int kSeeds = 12;
    constexpr int kSteps = 2500;
    Exercised exercised;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Model model(seed);
        for (int step = 0; step < kSteps; ++step) {
            model.step();
            // Checked after each step, so a failure names the statement that caused it and not a
            // later victim.
            std::string failure = model.check();
            ASSERT_TRUE(failure.empty()) << "seed " << seed << ", step " << step << ": " << failure;
        }
        // Noted before finish() empties the stores.
        exercised.note();
        model.finish();
        std::string failure = model.check();
        ASSERT_TRUE(failure.empty()) << "seed " << seed << " at the end: " << failure;
    }
    // Guards the test itself: without these, a run that never filled a store would pass without
    // testing compaction or growth.
    EXPECT_TRUE(exercised.string_space) << "string space compacted and grown";
    EXPECT_TRUE(exercised.string_list) << "string-space list grown";
    EXPECT_TRUE(exercised.cmem_area) << "conventional-memory area compacted";
    EXPECT_TRUE(exercised.cmem_list) << "conventional-memory list grown";
    EXPECT_TRUE(exercised.temp_list) << "temporary list grown";
    EXPECT_TRUE(exercised.free_stack) << "descriptor free stack grown";
    EXPECT_TRUE(exercised.descriptor_blocks) << "more descriptor blocks taken";
}
