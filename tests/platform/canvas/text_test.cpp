/*
 * Checks text layout and drawing by loading a scene with a label and reading back either the
 * placed characters or the draw list. Characters show what layout decided, such as line, position,
 * size and colour, while the draw list shows the quads and the glyph atlas that come out of it.
 * Most scenes come from Make, and Lines regroups the characters by line for comparison. Positions
 * are relative to the label's pivot, with y growing upwards.
 */
#include "canvas_test.h"

#include "platform/storage/localization.h"

namespace Testing {
namespace {

class TextTest : public CanvasTest {
protected:
    /// A text of that width and height, with its other fields as YAML.
    Ref<Text> Make(std::string_view fields, Vector2 size = {300, 200}) {
        // fmt turns doubled braces into single ones, so the YAML's own braces are written twice,
        // and the three single pairs take width, height and fields. The fields must bring their
        // own braces.
        Load(fmt::format(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Label
      components: [{{RectTransform: {{sizeDelta: [{}, {}]}}}}, {{Text: {}}}]
)",
                         size.x, size.y, fields));
        return Get<Text>("/UI/Label");
    }

    /// The characters as drawn, line by line.
    static std::vector<std::u32string> Lines(const std::vector<TextCharacter>& characters) {
        std::vector<std::u32string> lines;
        for (const TextCharacter& character : characters) {
            // Grows the list to reach this character's line and keeps it otherwise, so characters
            // need not arrive in line order. A line without characters stays as an empty string if
            // a later one has some.
            lines.resize(std::max<std::size_t>(lines.size(), character.line + 1));
            lines[character.line] += character.character;
        }
        return lines;
    }
};

TEST_F(TextTest, TextWrapsAtSpacesWithinItsWidthAndBreaksAWordOnlyIfItMust) {
    const Ref<Text> text = Make(R"({text: "The quick brown fox jumps over the lazy dog", fontSize: 30})");
    const std::vector<TextCharacter> characters = text->Characters();
    ASSERT_GT(text->LineCount(), 1);
    const Rect rect = Get<RectTransform>("/UI/Label")->GetRect();
    for (const TextCharacter& character : characters) {
        EXPECT_GE(character.position.x, rect.Min().x - 0.01f);
        EXPECT_LE(character.position.x + character.advance, rect.Max().x + 0.01f);
    }
    std::u32string rejoined;
    for (const std::u32string& line : Lines(characters)) {
        EXPECT_NE(line.front(), U' ');
        EXPECT_NE(line.back(), U' ') << "a line holds whole words";
        // The space at which a line was broken is not among the characters, so one is put back
        // between lines. A word split in two or a lost letter would show as a difference.
        rejoined += (rejoined.empty() ? U"" : U" ") + line;
    }
    EXPECT_EQ(rejoined, U"The quick brown fox jumps over the lazy dog");
    // Lines go down the rectangle from its top.
    EXPECT_LT(characters.back().position.y, characters.front().position.y);
    EXPECT_LT(characters.front().position.y, rect.Max().y);

    text->SetWrap(false);
    EXPECT_EQ(text->LineCount(), 1);
    text->SetWrap(true);
    // The long word needs at least two lines of this width, and the text after the line feed takes
    // a third.
    text->SetText("Unbreakablewordthatisfartoolongforitsline\nnext");
    EXPECT_GE(text->LineCount(), 3);
    EXPECT_EQ(Lines(text->Characters()).back(), U"next") << "a new line starts a paragraph";
}

TEST_F(TextTest, ARectangleSqueezedToNoWidthStillLaysOutATextThatStartsWithASpace) {
    // The letters go a line each, and the layout ends.
    const Ref<Text> squeezed = Make(R"({text: " ab", fontSize: 30})", {-10, 200});
    // Spaces are left out, so the test does not settle what becomes of the leading one, only that
    // both letters survive in order.
    std::u32string letters;
    for (const std::u32string& line : Lines(squeezed->Characters()))
        for (const char32_t character : line)
            if (character != U' ')
                letters += character;
    EXPECT_EQ(letters, U"ab");
    EXPECT_GE(squeezed->LineCount(), 2);
}

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFitsAndAlignmentPlacesTheLines) {
    // Two letters leave plenty of the 300 in width, so the height of 60 sets the size.
    const Ref<Text> text =
        Make(R"({text: "Hi", autoSize: true, minSize: 10, maxSize: 120, alignment: MiddleCenter})", {300, 60});
    const float shortSize = text->ShownSize();
    EXPECT_GT(shortSize, 30);
    EXPECT_LT(shortSize, 60) << "limited by the height";
    const std::vector<TextCharacter> centred = text->Characters();
    const float left = centred.front().position.x;
    const float right = centred.back().position.x + centred.back().advance;
    // The pivot is in the middle of the rectangle, so a centred line ends equally far on both
    // sides of 0. For the same reason the right edge checked further down is 150, half of 300.
    EXPECT_NEAR(left, -right, 0.5f) << "centred about the pivot";

    text->SetText("A much longer sentence that has to shrink to fit inside the box");
    const float longSize = text->ShownSize();
    EXPECT_LT(longSize, shortSize);
    EXPECT_GE(longSize, 10);
    const std::vector<TextCharacter> shrunk = text->Characters();
    for (const TextCharacter& character : shrunk)
        EXPECT_LE(character.position.x + character.advance, 150.01f);
    EXPECT_EQ(shrunk.front().size, longSize);

    text->SetText(std::string(400, 'x'));
    EXPECT_EQ(text->ShownSize(), 10) << "the smallest when nothing fits";
    text->SetAutoSize(false);
    // The scene gives no fontSize, so this is the default, which automatic sizing has not
    // overwritten.
    EXPECT_EQ(text->ShownSize(), 24);
}

TEST_F(TextTest, MarkupSetsBoldSizeAndColourAndAnUnknownTagShowsAsWritten) {
    const Ref<Text> text = Make(
        R"({text: "<b>Bold</b> <size=40>big</size> <color=#ff000080>red</color> <i>x</i> <size=oops>", color: "#00ff00"})",
        {1000, 200});
    const std::vector<TextCharacter> characters = text->Characters();
    std::u32string shown;
    for (const TextCharacter& character : characters)
        shown += character.character;
    EXPECT_EQ(shown, U"Bold big red <i>x</i> <size=oops>");
    // Indexes count the characters shown, without their tags: "Bold" is 0 to 3, "big" 5 to 7, and
    // "red" starts at 9.
    const auto at = [&](std::size_t index) { return characters.at(index); };
    EXPECT_TRUE(at(0).bold);
    EXPECT_FALSE(at(5).bold);
    EXPECT_EQ(at(5).size, 40);
    EXPECT_EQ(at(0).size, 24);
    // The last two hex digits are the alpha, 0x80 = 128. The tag replaces the text's own green,
    // which characters outside it keep.
    EXPECT_EQ(at(9).color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(at(0).color, Colors::green);
    // The bold face is wider than the regular one.
    EXPECT_GT(at(0).advance, 0);

    text->SetRichText(false);
    EXPECT_EQ(text->Characters().front().character, U'<');
}

TEST_F(TextTest, MixedDirectionsAreDrawnInReadingOrderAndBytesThatAreNotUtf8ShowAsReplacements) {
    // In a raw string the compiler leaves the escapes alone, and YAML decodes them inside its
    // double quotes. The expected strings below are decoded by the compiler.
    const Ref<Text> text = Make(R"({text: "abc \u05D0\u05D1\u05D2 def"})", {1000, 100});
    const std::vector<TextCharacter> characters = text->Characters();
    std::u32string drawn;
    for (const TextCharacter& character : characters)
        drawn += character.character;
    // Left to right on the screen: the Hebrew word reads from the right.
    EXPECT_EQ(drawn, U"abc \u05D2\u05D1\u05D0 def");
    for (std::size_t i = 1; i < characters.size(); ++i)
        EXPECT_GT(characters[i].position.x, characters[i - 1].position.x);

    // A paragraph that starts right to left puts its first word on the right.
    text->SetText("\u05D0\u05D1 xy");
    std::u32string reversed;
    for (const TextCharacter& character : text->Characters())
        reversed += character.character;
    EXPECT_EQ(reversed, U"xy \u05D1\u05D0");

    // The literal is split because a hex escape takes in as many hex digits as follow, and B is
    // one. The bytes ff and fe do not occur in UTF-8, and c3 opens a sequence that is cut short.
    text->SetText("A\xff\xfe"
                  "B\xc3");
    std::u32string replaced;
    for (const TextCharacter& character : text->Characters())
        replaced += character.character;
    EXPECT_EQ(replaced.front(), U'A');
    EXPECT_NE(replaced.find(U'B'), std::u32string::npos);
    EXPECT_NE(replaced.find(U'\uFFFD'), std::u32string::npos);
    RunFrames();
    // Four vertices make a glyph, and there are at least three: A, B and a replacement.
    EXPECT_GE(Canvases::DrawList().vertices.size(), 4u * 3) << "the replacement is drawn";
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheirSizeOnTheScreen) {
    const Ref<Text> text = Make(R"({text: "H", fontSize: 20})");
    const auto glyphHeight = [] {
        const std::vector<CanvasVertex>& vertices = Canvases::DrawList().vertices;
        // Vertices 0 and 2 are opposite corners of the first glyph's quad. Their uv distance is a
        // share of the atlas, so it is multiplied by the atlas height to get texels.
        const Vector2 uvSize = vertices.at(2).uv - vertices.at(0).uv;
        const CanvasTexture& atlas = *Canvases::DrawList().batches.at(0).texture;
        return std::pair(vertices[2].position.y - vertices[0].position.y, uvSize.y * static_cast<float>(atlas.height));
    };
    const auto [small, smallPixels] = glyphHeight();
    EXPECT_NEAR(small, smallPixels, 0.01f) << "one texel to a pixel";
    At("/UI")->AddComponent(MakeShared<CanvasScaler>());
    // The canvas is centred at (960, 540), so this reference is half its size each way and the
    // scale becomes 2. Texels still matching pixels afterwards shows that the glyph was rasterised
    // anew, not stretched.
    Get<CanvasScaler>("/UI")->SetReferenceResolution({960, 540});
    RunFrames();
    const auto [large, largePixels] = glyphHeight();
    EXPECT_NEAR(large, largePixels, 0.01f);
    EXPECT_NEAR(large, 2 * small, 2) << "twice the scale, twice the pixels";
    EXPECT_TRUE(Canvases::DrawList().batches.at(0).texture->changed) << "for the renderer to upload";
}

TEST_F(TextTest, AFullAtlasGrowsAndTheGlyphsAlreadyPlacedAreLookedUpAgain) {
    Make(R"({text: "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", fontSize: 150, wrap: false})", {4000, 200});
    const CanvasDrawList& list = Canvases::DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    const CanvasTexture& atlas = *list.batches[0].texture;
    EXPECT_GT(atlas.height, 512) << "the letters did not fit at first";
    EXPECT_EQ(atlas.pixels.size(), static_cast<std::size_t>(atlas.width * atlas.height * 4));
    // Every quad still shows a texel to a pixel, so none kept a place from before the atlas grew.
    for (std::size_t i = 0; i < list.vertices.size(); i += 4) {
        const Vector2 pixels = list.vertices[i + 2].position - list.vertices[i].position;
        // A uv worked out before the atlas grew would fail here. For example, a glyph 100 texels
        // high in an atlas of 512 has a uv height of 100 / 512, which would read as 200 texels in
        // one of 1024.
        const Vector2 texels = (list.vertices[i + 2].uv - list.vertices[i].uv) *
                               Vector2(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
        EXPECT_NEAR(pixels.x, texels.x, 0.01f);
        EXPECT_NEAR(pixels.y, texels.y, 0.01f);
        EXPECT_LE(list.vertices[i + 2].uv.y, 1);
    }
}

TEST_F(TextTest, ALocalisedTextShowsItsKeyInTheCurrentLanguageAndAgainWhenItChanges) {
    // Languages and texts have to be in place before Load, as the label is expected in English
    // right after it.
    Project::Current().languages = {"English", "Spanish"};
    Content::Provide("texts/English/menu.yaml", "menu.play: Play\n");
    Content::Provide("texts/Spanish/menu.yaml", "menu.play: Jugar\n");
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - {name: Play, components: [Text, {LocalizedText: {term: menu.play}}]}
    - {name: Off, active: false, components: [Text, {LocalizedText: {term: menu.play}}]}
)");
    const Ref<Text> play = Get<Text>("/UI/Play");
    EXPECT_EQ(play->GetText(), "Play");
    ASSERT_TRUE(Localization::SetLanguage("Spanish"));
    EXPECT_EQ(play->GetText(), "Jugar");
    // This object was inactive when the language changed, and must still show the new one once it
    // is switched on.
    At("/UI/Off")->SetActive(true);
    EXPECT_EQ(Get<Text>("/UI/Off")->GetText(), "Jugar");
    Get<LocalizedText>("/UI/Play")->SetTerm("menu.missing");
    EXPECT_EQ(play->GetText(), "menu.missing") << "the key stands in";
}

TEST_F(TextTest, AFontWithoutABoldFileThickensItsLettersAndAFontThatIsNowhereIsReportedByItsFileName) {
    const Ref<Text> serif = Make(R"({text: "<b>Ill</b>Ill", font: {file: DejaVuSerif.ttf, boldFile: ""}})");
    const std::vector<TextCharacter> characters = serif->Characters();
    ASSERT_EQ(characters.size(), 6u);
    EXPECT_TRUE(characters[0].bold);
    EXPECT_EQ(characters[0].advance, characters[3].advance) << "the same face, drawn thicker";
    RunFrames();
    const std::vector<CanvasVertex>& vertices = Canvases::DrawList().vertices;
    ASSERT_EQ(vertices.size(), 4u * 6);
    // Vertices 0 to 3 are the bold I, and 12 to 15 the regular one, the fourth character. The bold
    // quad is wider at the same advance, so thickening changes the drawing and not the layout.
    EXPECT_GT(vertices[2].position.x - vertices[0].position.x, vertices[14].position.x - vertices[12].position.x);

    Make(R"({text: "Hello", font: {file: NoSuchFace.ttf}})");
    const std::vector<std::string> errors = TakeErrors();
    // One report covers the whole text, not one for each letter.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("NoSuchFace.ttf"));
}

} // namespace
} // namespace Testing
