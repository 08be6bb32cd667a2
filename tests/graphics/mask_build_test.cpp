// Building collision masks: kinds, tolerance, bounding-box modes, merged masks and the
// sprite's bounding box.
#include <gtest/gtest.h>

#include "graphics/sprite_class.h"
#include "graphics/sprite_mask.h"

using namespace vx;

namespace {

// An image from rows of characters: '#' opaque, digits 1-9 alpha 10 x digit, '.' clear.
TBitmap32 image_from(const std::vector<std::string>& rows) {
  // The size comes from the first row, so there must be at least one row, and each later row must
  // be at least as long as the first.
  TBitmap32 b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const char c = rows[y][x];
      const std::uint32_t alpha = c == '#' ? 255 : (c >= '1' && c <= '9') ? 10u * (c - '0') : 0;
      // The colour is the same everywhere, so alpha alone decides which pixels the mask counts.
      b.at(x, y) = make_pixel(1, 2, 3, alpha);
    }
  return b;
}

// Turns a mask back into the notation of image_from, with '#' for a set bit, so a failed
// comparison prints both masks as readable rows.
std::vector<std::string> bits_of(const TMask& m) {
  std::vector<std::string> rows(m.height, std::string(m.width, '.'));
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.get(x, y)) rows[y][x] = '#';
  return rows;
}

// Right and bottom are inclusive: a box over a whole 7 x 4 image is {0, 0, 6, 3}, not {0, 0, 7,
// 4}.
std::vector<int> box_of(const TMask& m) { return {m.left, m.top, m.right, m.bottom}; }

// The manual box is read by index in the order left, top, right, bottom, so it must hold four
// values. The zeros serve the cases whose mode takes its box from the image.
RMaskSettings settings(int kind, int bbox_mode, int tolerance = 0, std::vector<int> manual = {0, 0, 0, 0}) {
  RMaskSettings s;
  s.kind = kind;
  s.bbox_mode = bbox_mode;
  s.tolerance = tolerance;
  s.manual_left = manual[0], s.manual_top = manual[1], s.manual_right = manual[2], s.manual_bottom = manual[3];
  return s;
}

// Alphas are 255 and 50 in row 1, 255 and 10 in row 2. The counted pixels span columns 2..4 and
// rows 1..2. A tolerance of 10 drops the pixel at (4, 2), which pulls the right edge in to 3.
const std::vector<std::string> kBlob = {
    ".......",
    "..#5...",
    "...#1..",
    ".......",
};

}  // namespace

// The name becomes the suffix of the generated test, so it must be unique in the suite and use
// only letters, digits and underscores.
struct MaskCase {
  const char* name;
  std::vector<std::string> image;
  RMaskSettings settings;
  std::vector<int> box;  // left, top, right, bottom
  std::vector<std::string> bits;
};

class MaskBuild : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskBuild, BoxAndBits) {
  const MaskCase& c = GetParam();
  const TMask m = build_mask(image_from(c.image), c.settings);
  EXPECT_EQ(m.width, static_cast<int>(c.image[0].size()));
  EXPECT_EQ(m.height, static_cast<int>(c.image.size()));
  EXPECT_EQ(box_of(m), c.box);
  EXPECT_EQ(bits_of(m), c.bits);
}

// Used as an input image, while the equal kClear6x5 serves both as expected bits and as an image.
// Ellipses and diamonds drawn on a clear image show that a shape fills its box whatever the pixels
// are.
const std::vector<std::string> kEmpty6x5(5, "......");
const std::vector<std::string> kClear6x5(5, "......");
const std::vector<std::string> kClear7x5(5, ".......");

// The mode picks the box and the kind picks the bits inside it, so each case checks both. In
// precise_manual_cut the box {3, -5, 40, 1} is cut to {3, 0, 6, 1}; of the four blob pixels only
// (3, 1) lies within it. An unknown kind still gets its box, but no bits.
INSTANTIATE_TEST_SUITE_P(
    KindsAndModes, MaskBuild,
    testing::Values(
        MaskCase{"precise_automatic", kBlob, settings(kMaskPrecise, kBBoxAutomatic), {2, 1, 4, 2},
                 {".......", "..##...", "...##..", "......."}},
        // Alpha must exceed the tolerance strictly: 50 > 10 counts, 10 > 10 does not.
        MaskCase{"precise_tolerance", kBlob, settings(kMaskPrecise, kBBoxAutomatic, 10), {2, 1, 3, 2},
                 {".......", "..##...", "...#...", "......."}},
        MaskCase{"precise_tolerance_255", kBlob, settings(kMaskPrecise, kBBoxFullImage, 255), {0, 0, 6, 3},
                 {".......", ".......", ".......", "......."}},
        // An image without a counted pixel keeps the inverted box and has no bits.
        MaskCase{"empty_image_inverted_box", kEmpty6x5, settings(kMaskRectangle, kBBoxAutomatic), {5, 4, 0, 0},
                 kClear6x5},
        MaskCase{"rectangle_automatic", kBlob, settings(kMaskRectangle, kBBoxAutomatic), {2, 1, 4, 2},
                 {".......", "..###..", "..###..", "......."}},
        MaskCase{"rectangle_full", kBlob, settings(kMaskRectangle, kBBoxFullImage), {0, 0, 6, 3},
                 {"#######", "#######", "#######", "#######"}},
        // A manual box larger than the image is cut to it.
        MaskCase{"precise_manual_cut", kBlob, settings(kMaskPrecise, kBBoxManual, 0, {3, -5, 40, 1}), {3, 0, 6, 1},
                 {".......", "...#...", ".......", "......."}},
        // Box 1..5 x 1..3: cx 3, rx 2.5, cy 2, ry 1.5. Row 1 (and 3): (y-cy)/ry = 2/3, so
        // |x - 3| < 2.5 * sqrt(5/9) = 1.86 keeps x = 2..4; row 2 keeps |x - 3| < 2.5.
        MaskCase{"ellipse_manual", kClear7x5, settings(kMaskEllipse, kBBoxManual, 0, {1, 1, 5, 3}), {1, 1, 5, 3},
                 {".......", "..###..", ".#####.", "..###..", "......."}},
        // Same box: rows 1 and 3 keep |x - 3| / 2.5 < 1/3, only x = 3.
        MaskCase{"diamond_manual", kClear7x5, settings(kMaskDiamond, kBBoxManual, 0, {1, 1, 5, 3}), {1, 1, 5, 3},
                 {".......", "...#...", ".#####.", "...#...", "......."}},
        // Box 0..3 x 0..0: cx 1.5, rx 2, ry 0.5: every x with |x - 1.5| < 2.
        MaskCase{"ellipse_one_row", {"...."}, settings(kMaskEllipse, kBBoxFullImage), {0, 0, 3, 0}, {"####"}},
        // An even width: box 0..5 x 0..4, cx 2.5, rx 3, cy 2, ry 2.5; corners 0.69 + 0.64 > 1.
        MaskCase{"ellipse_even", kClear6x5, settings(kMaskEllipse, kBBoxManual, 0, {0, 0, 5, 4}), {0, 0, 5, 4},
                 {".####.", "######", "######", "######", ".####."}},
        MaskCase{"unknown_kind_sets_nothing", kBlob, settings(7, kBBoxFullImage), {0, 0, 6, 3},
                 {".......", ".......", ".......", "......."}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(MaskMerge, SharedPreciseMaskIsTheUnionOfAllImages) {
  CSprite s;
  s.images = {image_from({"#....", ".....", "....."}), image_from({".....", ".....", "...#."})};
  // False asks for one mask shared by all images.
  s.build_masks(false, RMaskSettings{});
  ASSERT_EQ(s.masks.size(), 1u);
  EXPECT_EQ(bits_of(s.masks[0]), (std::vector<std::string>{"#....", ".....", "...#."}));
  // The boxes of the images are (0, 0, 0, 0) and (3, 2, 3, 2); the smaller left and top and the
  // larger right and bottom give the union.
  EXPECT_EQ(box_of(s.masks[0]), (std::vector<int>{0, 0, 3, 2}));
  EXPECT_EQ((std::vector<int>{s.bbox_left, s.bbox_top, s.bbox_right, s.bbox_bottom}), (std::vector<int>{0, 0, 3, 2}));
  // Compares addresses: both subimages must lead to the one shared mask.
  EXPECT_EQ(s.mask(0), s.mask(1));
}

TEST(MaskMerge, PreciseMergeCoversOnlyTheCommonColumnsAndRows) {
  CSprite s;
  s.images = {image_from({"...", "..."}), image_from({".....", "....#", "....."})};
  s.build_masks(false, RMaskSettings{});
  // The merged mask has the size of the first image, 3 x 2. The only opaque pixel, at column 4 of
  // the second image, has no place in it, although the box below still stretches to column 4. Code
  // that walks the box must therefore not assume that it lies within the mask.
  EXPECT_EQ(bits_of(s.masks[0]), (std::vector<std::string>{"...", "..."}));
  EXPECT_EQ(box_of(s.masks[0]), (std::vector<int>{2, 1, 4, 1}));  // union with the inverted box (2, 1, 0, 0)
}

TEST(MaskMerge, ShapesAreRecomputedFromTheUnionBox) {
  const std::vector<std::string> a = {"......", ".#....", "......", "......"};
  const std::vector<std::string> b = {"......", "......", "......", "....#."};
  CSprite s;
  s.images = {image_from(a), image_from(b)};
  s.build_masks(false, settings(kMaskRectangle, kBBoxAutomatic));
  // Joining the two one-pixel rectangles would set just (1, 1) and (4, 3). Filling the union box
  // 1..4 x 1..3 sets twelve bits.
  EXPECT_EQ(bits_of(s.masks[0]), (std::vector<std::string>{"......", ".####.", ".####.", ".####."}));
  // Union box 1..4 x 1..3: cx 2.5, rx 2, cy 2, ry 1.5; rows 1 and 3: |x - 2.5| < 2 x 0.745.
  s.build_masks(false, settings(kMaskEllipse, kBBoxAutomatic));
  // The limit 2 x 0.745 = 1.49 keeps columns 2 and 3, at distance 0.5, and drops 1 and 4, at
  // distance 1.5. Row 2 passes through the centre and keeps all four.
  EXPECT_EQ(bits_of(s.masks[0]), (std::vector<std::string>{"......", "..##..", ".####.", "..##.."}));
}

TEST(MaskMerge, SeparateMasksGiveTheUnionBoxFromTheSpriteSize) {
  CSprite s;
  s.images = {image_from({"......", ".#....", "......"}), image_from({"......", "......", "...#.."})};
  s.build_masks(true, RMaskSettings{});
  ASSERT_EQ(s.masks.size(), 2u);
  EXPECT_EQ(box_of(s.masks[0]), (std::vector<int>{1, 1, 1, 1}));
  // Starts from (5, 2, 0, 0) for the 6 x 3 sprite and takes in (1, 1, 1, 1) and (3, 2, 3, 2),
  // while each mask keeps its own box.
  EXPECT_EQ((std::vector<int>{s.bbox_left, s.bbox_top, s.bbox_right, s.bbox_bottom}), (std::vector<int>{1, 1, 3, 2}));
  // Indexes wrap over the two masks, so 3 and -1 both give the second one.
  EXPECT_EQ(s.mask(3), &s.masks[1]);
  EXPECT_EQ(s.mask(-1), &s.masks[1]);

  // All images empty: the inverted boxes leave the start box (width - 1, height - 1, 0, 0).
  s.images = {image_from({"....", "...."})};
  s.build_masks(true, RMaskSettings{});
  EXPECT_EQ((std::vector<int>{s.bbox_left, s.bbox_top, s.bbox_right, s.bbox_bottom}), (std::vector<int>{3, 1, 0, 0}));
  // Without images there is no size to start a box from, so it becomes all zero. The rebuild must
  // also drop the mask left by the previous call.
  s.images.clear();
  s.build_masks(true, RMaskSettings{});
  EXPECT_TRUE(s.masks.empty());
  EXPECT_EQ((std::vector<int>{s.bbox_left, s.bbox_top, s.bbox_right, s.bbox_bottom}), (std::vector<int>{0, 0, 0, 0}));
}

TEST(SpriteImages, SubimageIndexWrapsBothWays) {
  CSprite s;
  s.images.resize(3);
  // Negative indexes need care because % keeps the sign in C++: -4 % 3 is -1, which has to become
  // 2.
  const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 1}, {-1, 2}, {-3, 0}, {-4, 2}};
  for (auto [subimg, expected] : cases) EXPECT_EQ(s.image_index(subimg), expected) << subimg;
  s.images.clear();
  // With no images there is nothing to wrap by, and a plain modulo would divide by zero; the index
  // is 0 instead.
  EXPECT_EQ(s.image_index(5), 0);
}

TEST(MaskRecord, RoundTripsAndRejectsBadData) {
  TMask m = build_mask(image_from(kBlob), RMaskSettings{});
  CWriteStream out;
  write_mask_record(out, m);
  CStream in(out.data());
  TMask back;
  ASSERT_TRUE(read_mask_record(in, back));
  EXPECT_EQ(back, m);

  CWriteStream negative;
  // Both sizes are negative, so their product is a harmless-looking 4; a check of the product
  // alone would let this record pass.
  for (int v : {800, -2, -2, 0, 0, 0, 0}) negative.write_int(v);
  CStream neg_in(negative.data());
  EXPECT_FALSE(read_mask_record(neg_in, back));

  CWriteStream lying;  // claims a huge mask with no bits behind it
  for (int v : {800, 100000, 100000, 0, 0, 0, 0}) lying.write_int(v);
  CStream lying_in(lying.data());
  // A refused header returns false, but a stream that ends before the promised bits throws, so
  // callers have to handle both outcomes.
  EXPECT_THROW(read_mask_record(lying_in, back), StreamError);
}
