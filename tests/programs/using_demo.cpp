// A translated report program for the PRINT USING end-to-end test:
//   10 PRINT "QUARTERLY REPORT": PRINT
//   20 F$ = "\      \ **$#,###.## ###.#% ##.##^^^^"
//   30 FOR I = 1 TO 5: READ N$, A!, S!, M!: PRINT USING F$; N$; A!; S!; M!: NEXT
//   40 PRINT USING "Average: $$#,###.## over & days"; 2468.25#; "ninety"
//   50 PRINT USING "Rate: +#.###^^^^^"; 1.5D-100
//   60 END
//   70 DATA ...
#include "host/host.h"
#include "program/frame.h"
#include "program/print_using_statements.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

struct ReportRow {
    const char* name;
    float amount, share, measure;
};

constexpr ReportRow kRows[] = {
    {"Apples", 1234.5f, 42.25f, 12345.0f},      {"Pears", 87.125f, 3.5f, 0.00012345f},
    {"Cherries", 12345.678f, 100.0f, 6.02E23f}, {"Plums", -15.75f, -0.5f, -6.02E-3f},
    {"Melons", 1234567.0f, 5.0f, 1E-40f},
};

void using_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    string_desc* format = new_string_variable();
    checkpoint_if_needed(10);
    PrintStatement(mark).text("QUARTERLY REPORT").end_line();
    print_blank_line(mark);
    checkpoint_if_needed(10);
    string_assign(format, string_from_text("\\      \\ **$#,###.## ###.#% ##.##^^^^"));
    string_release_temps(mark, 0);
    checkpoint_if_needed(20);
    for (const ReportRow& row : kRows) {
        PrintUsingStatement(mark, format)
            .value(row.name)
            .value(row.amount)
            .value(row.share)
            .value(row.measure)
            .end_line();
        checkpoint_if_needed(30);
    }
    PrintUsingStatement(mark, string_from_text("Average: $$#,###.## over & days"))
        .value(2468.25)
        .value("ninety")
        .end_line();
    checkpoint_if_needed(40);
    PrintUsingStatement(mark, string_from_text("Rate: +#.###^^^^^")).value(1.5E-100).end_line();
    checkpoint_if_needed(50);
    end_program();
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, using_demo_routine); }
