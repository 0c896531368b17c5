/*
 * Checks how the options dialog values pass between TSettings and TOptionsValues.
 * OptionsFromSettings builds what the dialog shows from the stored settings, the font names the
 * screen offers and an association flag, and leaves a rule or font it cannot show empty.
 * ApplyOptions copies the values back, keeps the stored value wherever a value is empty, and calls
 * the given callback with the association flag once, between the general values and the drawing
 * values. Stored() is the baseline and Changed() differs from it in every dialog value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/OptionsValues.h"
#include "app/Settings.h"

using namespace cavora;

namespace {

// The fonts the screen is taken to offer; the stored font is shown only if it appears here with
// exactly this spelling.
const std::vector<std::string> kFonts = {"DejaVu Sans", "Liberation Sans Narrow", "Noto Serif"};

TSettings Stored()
{
    TSettings s;
    s.rule = 0;
    s.cable = 12;
    s.cableSKSK = 31;
    s.cableSKFC = 32;
    s.modulation = 4;
    s.edgeLength = 2.5;
    s.path = "/home/tecnico/progetti";
    s.fontName = "Noto Serif";
    s.fontSize = 10;
    s.idsSource = "1,2";
    return s;
}

// Every value of the dialog changed from what Stored() holds.
TOptionsValues Changed()
{
    TOptionsValues v;
    v.rule = 1;
    v.modulation = 7;
    v.cable = 13;
    v.cableSKSK = 33;
    v.cableSKFC = 34;
    v.edgeLength = 12.3;
    v.edgeConfirm = false;
    v.edgeColorStd = 0x0000FF;
    v.edgeColorAlt = 0x00FFFF;
    v.path = "/srv/progetti";
    v.autoOpen = true;
    v.association = true;
    v.grid = false;
    v.gridLine = false;
    v.ortho = true;
    v.nodeLabel = false;
    v.edgeLabel = false;
    v.tp = false;
    v.fontName = "DejaVu Sans";
    v.fontSize = 20;
    v.edgeColorTP = 0x123456;
    return v;
}

}  // namespace

TEST(OptionsValues, ConfirmingWhatWasShownChangesNothing)
{
    const TSettings stored = Stored();
    TSettings s = stored;
    // A null callback is accepted, and a round trip through the dialog values must leave every
    // stored setting equal.
    ApplyOptions(s, OptionsFromSettings(s, kFonts, false), nullptr);
    EXPECT_EQ(s, stored);
}

TEST(OptionsValues, EveryValueReachesItsSetting)
{
    TSettings s = Stored();
    ApplyOptions(s, Changed(), nullptr);
    EXPECT_EQ(s.rule, 1);
    EXPECT_EQ(s.modulation, 7);
    EXPECT_EQ(s.cable, 13);
    EXPECT_EQ(s.cableSKSK, 33);
    EXPECT_EQ(s.cableSKFC, 34);
    EXPECT_DOUBLE_EQ(s.edgeLength, 12.3);
    EXPECT_FALSE(s.edgeConfirm);
    EXPECT_EQ(s.edgeColorStd, 0x0000FF);
    EXPECT_EQ(s.edgeColorAlt, 0x00FFFF);
    EXPECT_EQ(s.path, "/srv/progetti");
    EXPECT_TRUE(s.autoOpen);
    EXPECT_FALSE(s.grid);
    EXPECT_FALSE(s.gridLine);
    EXPECT_TRUE(s.ortho);
    EXPECT_FALSE(s.nodeLabel);
    EXPECT_FALSE(s.edgeLabel);
    EXPECT_FALSE(s.tp);
    EXPECT_EQ(s.fontName, "DejaVu Sans");
    EXPECT_EQ(s.fontSize, 20);
    EXPECT_EQ(s.edgeColorTP, 0x123456);
    // Not the dialog's to change.
    EXPECT_EQ(s.idsSource, "1,2");
    EXPECT_EQ(s.edgePenWidth, 1);
}

TEST(OptionsValues, AssociationIsAppliedBetweenGeneralAndDrawingValues)
{
    TSettings s = Stored();
    std::vector<bool> applied;
    // The checks inside the callback pin the order: path and autoOpen already copied, grid and
    // edgeColorTP not yet.
    ApplyOptions(s, Changed(), [&](bool on) {
        applied.push_back(on);
        EXPECT_EQ(s.path, "/srv/progetti");  // last general value already copied
        EXPECT_TRUE(s.autoOpen);
        EXPECT_TRUE(s.grid);                 // first drawing value not yet
        EXPECT_EQ(s.edgeColorTP, Stored().edgeColorTP);
    });
    EXPECT_EQ(applied, std::vector<bool>{true});

    TOptionsValues off = Changed();
    off.association = false;
    // The callback also runs when association is off, passing false, so it is called on every
    // apply and not only to switch it on.
    ApplyOptions(s, off, [&](bool on) { applied.push_back(on); });
    EXPECT_EQ(applied, (std::vector<bool>{true, false}));
}

TEST(OptionsValues, RuleIsShownOnlyWhenListed)
{
    const struct {
        int rule;
        std::optional<int> shown;
    } cases[] = {{0, 0}, {1, 1}, {-1, std::nullopt}, {2, std::nullopt}, {5, std::nullopt}};
    for (const auto& c : cases) {
        TSettings s = Stored();
        s.rule = c.rule;
        EXPECT_EQ(OptionsFromSettings(s, kFonts, false).rule, c.shown) << c.rule;
    }
}

TEST(OptionsValues, FontIsShownOnlyWhenTheScreenHasIt)
{
    TSettings s = Stored();
    EXPECT_EQ(OptionsFromSettings(s, kFonts, false).fontName, "Noto Serif");
    s.fontName = "Arial Narrow";
    EXPECT_EQ(OptionsFromSettings(s, kFonts, false).fontName, std::nullopt);
    EXPECT_EQ(OptionsFromSettings(s, {}, false).fontName, std::nullopt);
    s.fontName = "noto serif";  // names are matched as the screen spells them
    // The match is case sensitive, so a stored name in other letter case is not shown.
    EXPECT_EQ(OptionsFromSettings(s, kFonts, false).fontName, std::nullopt);
}

TEST(OptionsValues, UnknownFontAndRuleKeepTheirStoredValues)
{
    TSettings s = Stored();
    s.rule = 5;
    s.fontName = "Arial Narrow";
    TOptionsValues v = OptionsFromSettings(s, kFonts, false);
    v.fontSize = 14;  // the rest of the dialog still applies
    ApplyOptions(s, v, nullptr);
    // An empty rule and font keep the stored 5 and "Arial Narrow", while the other values, such as
    // fontSize 14, are still applied.
    EXPECT_EQ(s.rule, 5);
    EXPECT_EQ(s.fontName, "Arial Narrow");
    EXPECT_EQ(s.fontSize, 14);
}

TEST(OptionsValues, ListsWithNothingChosenKeepTheirStoredValues)
{
    TSettings s = Stored();
    TOptionsValues v = OptionsFromSettings(s, kFonts, false);
    v.modulation.reset();
    v.cable.reset();
    v.cableSKSK.reset();
    v.cableSKFC = -1;
    ApplyOptions(s, v, nullptr);
    EXPECT_EQ(s.modulation, 4);
    EXPECT_EQ(s.cable, 12);
    EXPECT_EQ(s.cableSKSK, 31);
    // Only an empty value keeps the stored one; -1 is copied over the stored 32 like any other
    // value.
    EXPECT_EQ(s.cableSKFC, -1);
}

TEST(OptionsValues, AssociationIsShownAsGiven)
{
    // The association shown is the flag passed in, whatever the settings hold.
    EXPECT_TRUE(OptionsFromSettings(Stored(), kFonts, true).association);
    EXPECT_FALSE(OptionsFromSettings(Stored(), kFonts, false).association);
}
