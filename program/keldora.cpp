// KELDORA: the translated routine, line by line. Each label is the BASIC line number; the
// number passed to the checkpoints is the physical line of the BASIC source.
#include "program/keldora.h"

#include <cmath>

#include "console/console.h"
#include "errors/errors.h"
#include "host/host.h"
#include "numbers/numbers.h"
#include "program/basic.h"
#include "strings/strings.h"

// Every BASIC line keeps its label, whether a jump uses it or not, so the routine can be held
// against the listing.
#pragma GCC diagnostic ignored "-Wunused-label"

namespace {

// Plays the number game as one long routine whose gotos follow the BASIC jumps. It draws three
// different secret digits, then takes up to 20 guesses, splitting each into digits and scoring
// them against the secret in two nested loops. A score of 6 leaves for the winning text, a used-up
// guess loop for the losing one, and both meet at the question whether to play again. The
// variables live outside the routine, are made once and keep their values between games; the tests
// read the secret through them.
float* tries;
string_desc* answer;
single_array* secret_digit;
single_array* guess_digit;
float* guess_index;
string_desc* guess_label;
float* guess;
float* score;
float* position;
float* secret_position;

void make_variables() {
    // tries stands for the whole set: while it is set, nothing is made again.
    if (tries) return;
    tries = new_single_variable();
    answer = new_string_variable();
    secret_digit = new_single_array(0, 3);
    guess_digit = new_single_array(0, 3);
    guess_index = new_single_variable();
    guess_label = new_string_variable();
    guess = new_single_variable();
    score = new_single_variable();
    position = new_single_variable();
    secret_position = new_single_variable();
}

// INT: the floor of a value first rounded to SINGLE.
float int_of_single(long double x) { return std::floor(static_cast<float>(x)); }

// RND(1), as a SINGLE.
long double rnd1() { return rnd_next(1.0f, true); }

// COLOR n with a foreground alone.
void color(uint32_t foreground) { set_colors(foreground, 0, 0, 1); }

// IF LEFT$(answer, 1) <op> "Y" <join> LEFT$(answer, 1) <op> "y": the condition's truth value.
int32_t first_letter_is_yes_when(bool equal) {
    // No is the negation of yes, so the joining operator changes with the comparison. For the
    // answer "y" the unequal form gives true and false, which AND makes false. An empty answer
    // matches neither letter and counts as no.
    auto compare = equal ? string_equal : string_not_equal;
    int32_t upper = compare(string_left(answer, 1), string_from_bytes("Y", 1));
    int32_t lower = compare(string_left(answer, 1), string_from_bytes("y", 1));
    return equal ? (upper | lower) : (upper & lower);
}

}  // namespace

void keldora_routine() {
    routine_entry();
    // Taken before the first statement, so each release back to it drops that statement's
    // temporaries and nothing older.
    const int32_t mark = temp_top;
    make_variables();
    // Declared ahead of the labels because C++ forbids a goto into the scope of a variable past
    // its initialisation.
    for_loop guess_loop{}, position_loop{}, secret_position_loop{};

L10:
    LINE(1);
L15:
    LINE(2);
    // Seeded once per run: a new game starts again at L290 and goes on with the same random
    // sequence.
    randomize_seed(timer_value(0, false), 1);
    END_STATEMENT(2);
L20:
    LINE(3);
L30:
    LINE(4);
    *tries = 20;
    END_STATEMENT(4);
L35:
    LINE(5);
    clear_screen(0, 0, 0);
    END_STATEMENT(5);
    color(15);
    END_STATEMENT(5);
L40:
    LINE(6);
    PrintStatement(mark).text("Welcome to  *** KELDORA ***").end_line();
    END_STATEMENT(6);
L50:
    LINE(7);
    print_blank_line(mark);
    END_STATEMENT(7);
L60:
    LINE(8);
    color(10);
    END_STATEMENT(8);
    PrintStatement(mark).text("Rules (Y/N)");
    END_STATEMENT(8);
L70:
    LINE(9);
    input_string_variable(answer, mark);
    END_STATEMENT(9);
    color(15);
    END_STATEMENT(9);
L80:
    LINE(10);
    print_blank_line(mark);
    END_STATEMENT(10);
L90:
    LINE(11);
    // Any answer but yes skips the rules and also the "Here we go..." line.
    IF_THEN(11, first_letter_is_yes_when(false), L310);
L95:
    LINE(12);
    color(14);
    END_STATEMENT(12);
L100:
    LINE(13);
    PrintStatement(mark)
        .text("I'll think of a three-digit number (like 532) and you have")
        .number(*tries)
        .text("tries to guess it.")
        .end_line();
    END_STATEMENT(13);
L110:
    LINE(14);
    PrintStatement(mark).text("After you tell me your guess, I'll print your score for that guess.").end_line();
    END_STATEMENT(14);
L130:
    LINE(15);
    print_blank_line(mark);
    END_STATEMENT(15);
L140:
    LINE(16);
    PrintStatement(mark)
        .text("You get 1 point for each digit that's also in my number, and another point for")
        .end_line();
    END_STATEMENT(16);
L150:
    LINE(17);
    PrintStatement(mark).text("each correct digit that's also in the correct place.").end_line();
    END_STATEMENT(17);
L170:
    LINE(18);
    print_blank_line(mark);
    END_STATEMENT(18);
L180:
    LINE(19);
    PrintStatement(mark).text("If my number is   532").end_line();
    END_STATEMENT(19);
L190:
    LINE(20);
    PrintStatement(mark).text("And you guess     421").end_line();
    END_STATEMENT(20);
L200:
    LINE(21);
    PrintStatement(mark).text("You got 1 point (for the 2).").end_line();
    END_STATEMENT(21);
L210:
    LINE(22);
    print_blank_line(mark);
    END_STATEMENT(22);
L220:
    LINE(23);
    PrintStatement(mark).text("If my number is   689").end_line();
    END_STATEMENT(23);
L230:
    LINE(24);
    PrintStatement(mark).text("And you guess     692").end_line();
    END_STATEMENT(24);
L240:
    LINE(25);
    PrintStatement(mark)
        .text("You get 3 points (2 because of the 6, and the 9 adds the other point).")
        .end_line();
    END_STATEMENT(25);
L260:
    LINE(26);
    print_blank_line(mark);
    END_STATEMENT(26);
L270:
    LINE(27);
    PrintStatement(mark)
        .text("But be careful!  Some scores (like 3 points) can be made in more than one way!!!")
        .end_line();
    END_STATEMENT(27);
L290:
    LINE(28);
    print_blank_line(mark);
    END_STATEMENT(28);
L300:
    LINE(29);
    color(15);
    END_STATEMENT(29);
    PrintStatement(mark).text("Here we go...").end_line();
    END_STATEMENT(29);
L310:
    LINE(30);
    END_STATEMENT(30);
L320:
    LINE(31);
    // With RND from 0 up to but not including 1, this gives 1 to 9: 0.5 * 9 is 4.5, its floor 4,
    // the digit 5. A zero here would leave a number of only two digits.
    store_element(secret_digit, 1, int_of_single(rnd1() * 9) + 1);
    END_STATEMENT(31);
L330:
    LINE(32);
    store_element(secret_digit, 2, int_of_single(rnd1() * 10));
    END_STATEMENT(32);
L340:
    LINE(33);
    // Draws the second digit again until it differs from the first. The scoring depends on three
    // different digits.
    IF_THEN(33, truth(element(secret_digit, 2) == element(secret_digit, 1)), L330);
L350:
    LINE(34);
    store_element(secret_digit, 3, int_of_single(rnd1() * 10));
    END_STATEMENT(34);
L360:
    LINE(35);
    IF_THEN(35, truth(element(secret_digit, 3) == element(secret_digit, 2)), L350);
L370:
    LINE(36);
    // Goes back to the draw, not to the test before it, so that the new digit is compared with
    // both of the others.
    IF_THEN(36, truth(element(secret_digit, 3) == element(secret_digit, 1)), L350);
L380:
    LINE(37);
    PrintStatement(mark).text("I've picked my number.").end_line();
    END_STATEMENT(37);
L400:
    LINE(38);
    guess_loop.start(1, *tries, 1);
    // With an error pending the loop is not tested and control falls into the body.
    if (!pending_error && !guess_loop.test(guess_index)) goto L700;
    END_STATEMENT(38);
L410:
    LINE(39);
    print_blank_line(mark);
    END_STATEMENT(39);
L420:
    LINE(40);
    string_assign(guess_label, text_of_single(*guess_index));
    string_release_temps(mark, 0);
    END_STATEMENT(40);
    // STR$ puts a blank before a number that is not negative, so " 7" is cut to "7" and the prompt
    // reads "Guess #7".
    string_assign(guess_label, string_right(guess_label, string_len(guess_label) - 1));
    string_release_temps(mark, 0);
    END_STATEMENT(40);
    color(10);
    END_STATEMENT(40);
    PrintStatement(mark).text("Guess #").item(guess_label);
    END_STATEMENT(40);
L430:
    LINE(41);
    input_single_variable(guess, mark);
    END_STATEMENT(41);
    color(15);
    END_STATEMENT(41);
L440:
    LINE(42);
    // Both comparisons are made and their truth values joined bit by bit, as BASIC's AND does. The
    // range has to be checked here, because the digit loop below overwrites guess.
    IF_THEN(42, truth(*guess >= 100) & truth(*guess <= 999), L470);
L450:
    LINE(43);
    PrintStatement(mark).text("Hint: My number has three digits.").end_line();
    END_STATEMENT(43);
L460:
    // Goes back into the body without passing NEXT, so a guess out of range costs no try and the
    // same guess number is asked again.
    LINE(44);
    goto L410;
L470:
    LINE(45);
    *score = 0;
    END_STATEMENT(45);
L480:
    LINE(46);
    position_loop.start(1, 3, 1);
    if (!pending_error && !position_loop.test(position)) goto L520;
    END_STATEMENT(46);
L490:
    LINE(47);
    // Takes the leading digit each time: 532 gives 5 and leaves (532 - 500) * 10 = 320, which
    // gives 3 and leaves 200, which gives 2. A fraction is ignored: 123.5 gives 1, 2, 3.
    store_element(guess_digit, *position, int_of_single(static_cast<long double>(*guess) / 100));
    END_STATEMENT(47);
L500:
    LINE(48);
    {
        // Fetched into a local first, so that an error from the element access is known before
        // guess is changed. The braces end its scope before the next label.
        long double digit = element(guess_digit, *position);
        if (!pending_error) *guess = static_cast<float>((*guess - digit * 100) * 10);
    }
    END_STATEMENT(48);
L510:
    LINE(49);
    position_loop.next(position);
    if (!position_loop.test(position)) goto L520;
    END_STATEMENT(46);
    // Returns to the body, not to L480, where the loop would be started again from 1.
    goto L490;
L520:
    LINE(50);
    END_STATEMENT(50);
L530:
    LINE(51);
    // Goes on only when all three pairs differ. For 455 the last comparison is false, so the hint
    // is printed and, as above, no try is used.
    IF_THEN(51,
            truth(element(guess_digit, 1) != element(guess_digit, 2)) &
                truth(element(guess_digit, 1) != element(guess_digit, 3)) &
                truth(element(guess_digit, 2) != element(guess_digit, 3)),
            L560);
L540:
    LINE(52);
    PrintStatement(mark).text("Hint: In my number, all the digits are different.").end_line();
    END_STATEMENT(52);
L550:
    LINE(53);
    goto L410;
L560:
    LINE(54);
    // Compares each guessed digit with each secret digit. With secret 532 and guess 235, the 2 and
    // the 5 score one point each for being in the number and the 3 scores two for also being in
    // place, which makes 4.
    position_loop.start(1, 3, 1);
    if (!pending_error && !position_loop.test(position)) goto L640;
    END_STATEMENT(54);
L570:
    LINE(55);
    secret_position_loop.start(1, 3, 1);
    if (!pending_error && !secret_position_loop.test(secret_position)) goto L630;
    END_STATEMENT(55);
L580:
    LINE(56);
    // A differing pair goes straight to NEXT, so the place test at L600 is reached only for equal
    // digits.
    IF_THEN(56, truth(element(guess_digit, *position) != element(secret_digit, *secret_position)),
            L620);
L590:
    LINE(57);
    *score = static_cast<float>(static_cast<long double>(*score) + 1);
    END_STATEMENT(57);
L600:
    LINE(58);
    IF_THEN(58, truth(*position != *secret_position), L620);
L610:
    LINE(59);
    *score = static_cast<float>(static_cast<long double>(*score) + 1);
    END_STATEMENT(59);
L620:
    LINE(60);
    secret_position_loop.next(secret_position);
    if (!secret_position_loop.test(secret_position)) goto L630;
    END_STATEMENT(55);
    goto L580;
L630:
    LINE(61);
    position_loop.next(position);
    if (!position_loop.test(position)) goto L640;
    END_STATEMENT(54);
    goto L570;
L640:
    LINE(62);
    // Six is three digits at two points each. As no digit repeats in either number, only the exact
    // guess reaches it. The jump leaves the loop with guess_index still at the winning try, which
    // the message at L770 prints.
    IF_THEN(62, truth(*score == 6), L750);
L650:
    LINE(63);
    // Only a score of exactly 1 takes the singular text; 0 is printed with "points".
    IF_THEN(63, truth(*score != 1), L680);
L660:
    LINE(64);
    PrintStatement(mark).number(*score).text("point for this one.").end_line();
    END_STATEMENT(64);
L670:
    LINE(65);
    goto L690;
L680:
    LINE(66);
    PrintStatement(mark).number(*score).text("points for this one.").end_line();
    END_STATEMENT(66);
L690:
    LINE(67);
    // Only a guess that was scored gets here, so this is where a try is used up.
    guess_loop.next(guess_index);
    if (!guess_loop.test(guess_index)) goto L700;
    END_STATEMENT(38);
    goto L410;
L700:
    LINE(68);
    print_blank_line(mark);
    END_STATEMENT(68);
L710:
    LINE(69);
    print_blank_line(mark);
    END_STATEMENT(69);
L720:
    LINE(70);
    PrintStatement(mark).text("Sorry, you didn't guess it.").end_line();
    END_STATEMENT(70);
L730:
    LINE(71);
    {
        long double number = static_cast<long double>(element(secret_digit, 1)) * 100 +
                             static_cast<long double>(element(secret_digit, 2)) * 10 +
                             element(secret_digit, 3);
        // Printed as an item, not with number(), because number() would put a space before the
        // full stop.
        PrintStatement(mark)
            .text("My number was")
            .item(text_of_single(static_cast<float>(number)))
            .text(".")
            .end_line();
    }
    END_STATEMENT(71);
    print_blank_line(mark);
    END_STATEMENT(71);
L740:
    LINE(72);
    goto L820;
L750:
    LINE(73);
    print_blank_line(mark);
    END_STATEMENT(73);
L760:
    LINE(74);
    print_blank_line(mark);
    END_STATEMENT(74);
L770:
    LINE(75);
    PrintStatement(mark).text("You guessed it in").number(*guess_index).text("guesses!!!").end_line();
    END_STATEMENT(75);
L780:
    LINE(76);
    LINE(77);
    LINE(78);
L810:
    LINE(79);
    print_blank_line(mark);
    END_STATEMENT(79);
L820:
    LINE(80);
    color(10);
    END_STATEMENT(80);
    PrintStatement(mark).text("Play again (Y/N)");
    END_STATEMENT(80);
L830:
    LINE(81);
    input_string_variable(answer, mark);
    END_STATEMENT(81);
    color(15);
    END_STATEMENT(81);
L840:
    LINE(82);
    // Enters after the rules, so they are not shown again; the secret is then drawn afresh and the
    // guess loop restarted.
    IF_THEN(82, first_letter_is_yes_when(true), L290);
L850:
    LINE(83);
    print_blank_line(mark);
    END_STATEMENT(83);
    PrintStatement(mark).text("Bye!").end_line();
    END_STATEMENT(83);
L860:
    LINE(84);
    end_program();
}

int keldora_secret_number() {
    // Gives 0 before the routine has made its variables.
    if (!secret_digit) return 0;
    // The array starts at subscript 0, so the C++ index equals the BASIC subscript and element 0
    // is passed over. Digits 5, 3 and 2 give 500 + 30 + 2 = 532.
    const float* digits = secret_digit->elements;
    return static_cast<int>(digits[1] * 100 + digits[2] * 10 + digits[3]);
}

// Clearing this one pointer is enough, since make_variables tests it alone and then replaces the
// whole set.
void keldora_reset_for_tests() { tries = nullptr; }
