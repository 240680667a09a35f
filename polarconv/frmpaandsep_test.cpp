#include "polarconv/frmpaandsep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/scripted_dialogs.h"
#include "common/ui/names.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;
using Texts = std::vector<std::string>;

class Conversion : public ::testing::Test {
protected:
    TfrmPAandSep form;
    ScriptedDialogs dialogs;

    // "hh mm ss dd mm ss" for the primary, then for the companion.
    void Type(const Texts& primary, const Texts& companion) {
        ui::Edit* fields[] = {&form.edtRAhp,  &form.edtRAmp,  &form.edtRAsp,  &form.edtDecDp,
                              &form.edtDecMp, &form.edtDecSp, &form.edtRAhc,  &form.edtRAmc,
                              &form.edtRAsc,  &form.edtDecDc, &form.edtDecMc, &form.edtDecSc};
        for (int i = 0; i < 6; ++i) fields[i]->Type(primary.at(i));
        for (int i = 0; i < 6; ++i) fields[6 + i]->Type(companion.at(i));
    }
    Texts Shown() const {
        return {form.lblDiffRAh.Caption(),  form.lblDiffRAm.Caption(),  form.lblDiffRAs.Caption(),
                form.lblDiffDecD.Caption(), form.lblDiffDecM.Caption(), form.lblDiffDecS.Caption(),
                form.lblPAunits.Caption(),  form.lblPA.Caption(),       form.lblSepUnits.Caption(),
                form.lblSep.Caption()};
    }
};

TEST_F(Conversion, WorkedPairs) {
    const struct {
        Texts primary, companion, shown;
    } cases[] = {
        {{"12", "00", "00", "+30", "00", "00"},
         {"12", "00", "01", "+30", "00", "10"},
         {" 0", " 0", "1.0000", " 0", " 0", "10.000", "degrees", "52.409", "seconds of arc",
          "16.393"}},
        {{"10", "00", "00", "+20", "00", "00"},
         {"11", "00", "00", "+25", "00", "00"},
         {" 1", " 0", "0.0000", " 5", " 0", "0.000", "degrees", "67.384", "degrees", "14.721"}},
        // Across 0h the short way round, east and west.
        {{"23", "30", "00", "+10", "00", "00"},
         {"00", "30", "00", "+10", "00", "00"},
         {" 1", " 0", "0.0000", " 0", " 0", "0.000", "degrees", "88.690", "degrees", "14.771"}},
        {{"00", "30", "00", "+10", "00", "00"},
         {"23", "30", "00", "+10", "00", "00"},
         {"-1", " 0", "0.0000", " 0", " 0", "0.000", "degrees", "271.310", "degrees", "14.771"}},
        // Due south: a minus sign before the degrees.
        {{"5", "0", "0", "20", "0", "0"},
         {"5", "0", "0", "19", "0", "0"},
         {" 0", " 0", "0.0000", "-1", " 0", "0.000", "degrees", "180.000", "degrees", "1.000"}},
        // The threshold between degrees and seconds of arc.
        {{"1", "0", "0", "0", "00", "00"},
         {"1", "0", "0", "0", "16", "40"},
         {" 0", " 0", "0.0000", " 0", "16", "40.000", "degrees", "0.000", "degrees", "0.278"}},
        {{"1", "0", "0", "0", "00", "00"},
         {"1", "0", "0", "0", "16", "39.999"},
         {" 0", " 0", "0.0000", " 0", "16", "39.999", "degrees", "0.000", "seconds of arc",
          "999.999"}},
        // Less than a degree south keeps its sign.
        {{"1", "0", "0", "0", "00", "00"},
         {"1", "0", "0", "-0", "30", "00"},
         {" 0", " 0", "0.0000", "-0", "30", "0.000", "degrees", "180.000", "degrees", "0.500"}},
        // A thousandth of a second of arc, across the equator and along a
        // parallel (0.00099″): not lost in the rounding of a cosine.
        {{"12", "00", "00", "-0", "00", "00.0005"},
         {"12", "00", "00", "+0", "00", "00.0005"},
         {" 0", " 0", "0.0000", " 0", " 0", "0.001", "degrees", "0.000", "seconds of arc",
          "0.001"}},
        {{"12", "00", "00", "+10", "00", "00"},
         {"12", "00", "00.0000667", "+10", "00", "00"},
         {" 0", " 0", "0.0001", " 0", " 0", "0.000", "degrees", "90.000", "seconds of arc",
          "0.001"}},
    };
    for (const auto& c : cases) {
        Type(c.primary, c.companion);
        form.btnConvert.Click();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Conversion, NeitherSixtyNorAWholeTurnNorAFault) {
    const struct {
        Texts primary, companion, shown;
    } cases[] = {
        // 7 h 58 m west: the seconds carry into the minutes.
        {{"00", "00", "00", "+00", "00", "00"},
         {"16", "02", "00", "+64", "01", "00"},
         {"-7", "58", "0.0000", "64", " 1", "0.000", "degrees", "337.014", "degrees", "102.459"}},
        // The same place twice: separation 0, not the invalid operation.
        {{"12", "00", "00", "+12", "00", "00"},
         {"12", "00", "00", "+12", "00", "00"},
         {" 0", " 0", "0.0000", " 0", " 0", "0.000", "degrees", "0.000", "seconds of arc",
          "0.000"}},
        // Twelve hours apart (exactly -12 stays -12), across the pole: due
        // north, 0.000, never 360.000.
        {{"18", "00", "00", "+20", "00", "00"},
         {"06", "00", "00", "+10", "00", "00"},
         {"-12", " 0", "0.0000", "-10", " 0", "0.000", "degrees", "0.000", "degrees", "150.000"}},
    };
    for (const auto& c : cases) {
        Type(c.primary, c.companion);
        form.btnConvert.Click();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Conversion, EveryBadRowShowsItsBoxesAndNoLabelChanges) {
    Type({"12", "00", "00", "+30", "00", "00"}, {"12", "00", "01", "+30", "00", "10"});
    form.btnConvert.Click();
    const Texts before = Shown();

    Type({"24", "00", "00", "91", "0", "0"}, {"1", "60", "60", "1", "-1", "0"});
    dialogs.Message("The hour value should be less than 24. ", " Input Error")
        .Message("The degree value must lie between -90 and +90. ", " Input Error")
        .Message("The minute value should be less than 60. ", " Input Error")
        .Message("The seconds value should be less than 60. ", " Input Error")
        .Message("The minute value can not be less than zero. ", " Input Error");
    form.btnConvert.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Shown(), before);

    Type({"12", "00", "00", "+30", "00", "00"}, {"12", "00", "01", "+30,5", "00", "10"});
    dialogs.Message("'+30,5' is not a valid number. ", "Input Error");
    form.btnConvert.Click();
    EXPECT_EQ(Shown(), before);
}

// Every typed field and every result named for what it is, the position
// angle and the separation each with the unit the window shows beside it.
TEST_F(Conversion, CopiedResults) {
    Type({"10", "00", "00", "+20", "00", "00"}, {"10", "00", "00.5", "+20", "00", "03"});
    form.btnConvert.Click();
    EXPECT_EQ(ui::ResultsText(form),
              "Conversion of RAs & Decs to PA & Sep\n"
              "Right ascension of the primary: hours\t10\n"
              "Right ascension of the primary: minutes\t00\n"
              "Right ascension of the primary: seconds\t00\n"
              "Declination of the primary: degrees\t+20\n"
              "Declination of the primary: minutes\t00\n"
              "Declination of the primary: seconds\t00\n"
              "Right ascension of the companion: hours\t10\n"
              "Right ascension of the companion: minutes\t00\n"
              "Right ascension of the companion: seconds\t00.5\n"
              "Declination of the companion: degrees\t+20\n"
              "Declination of the companion: minutes\t00\n"
              "Declination of the companion: seconds\t03\n"
              "\n"
              "Difference in right ascension: hours\t0\n"
              "Difference in right ascension: minutes\t0\n"
              "Difference in right ascension: seconds\t0.5000\n"
              "Difference in declination: degrees\t0\n"
              "Difference in declination: minutes\t0\n"
              "Difference in declination: seconds\t3.000\n"
              "Position Angle: degrees\t66.942\n"
              "Separation: seconds of arc\t7.660\n");
}

}  // namespace
}  // namespace dscalc
