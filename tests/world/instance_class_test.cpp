/*
 * Exercises single instances without a step cycle: motion, alarms, path positions, the bounding
 * box and the values taken from sprites and objects. The setters keep dependent values in step, so
 * the tests write through them and then read plain fields such as hspeed or bbox_left. Direction
 * and speed are derived from the components when read. The vertical axis points down, so direction
 * 90 means a negative vspeed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "instance_fixture.h"
#include "world/instance_class.h"

namespace vx::test {
namespace {

TEST(InstanceMotion, ComponentsGiveDirectionAndSpeed) {
  struct Case {
    double hspeed, vspeed, direction, speed;
  };
  // For (3, -4) the speed is 5 and the angle is the arc tangent of 4 / 3, about 53.13 degrees. (1,
  // 1) points down and to the right and so gives 315 rather than 45. Without motion the direction
  // is 0.
  const Case cases[] = {
      {3, -4, 53.13010235415598, 5}, {0, 2, 270, 2}, {0, -2, 90, 2}, {0, 0, 0, 0}, {-1, 0, 180, 1}, {1, 1, 315, std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    CInstance instance;
    instance.set_hspeed(c.hspeed);
    instance.set_vspeed(c.vspeed);
    EXPECT_NEAR(instance.get_direction(), c.direction, 1e-9) << c.hspeed << "," << c.vspeed;
    EXPECT_DOUBLE_EQ(instance.get_speed(), c.speed) << c.hspeed << "," << c.vspeed;
  }
}

TEST(InstanceMotion, DirectionAndSpeedGiveExactComponents) {
  CInstance instance;
  // At speed 0 both components are 0 and cannot hold a direction, so the instance has to remember
  // the 90 until the speed is set.
  instance.set_direction(90);
  instance.set_speed(2);
  // The cosine of 90 degrees in floating point is about 6e-17 and not 0, so an exact comparison
  // passes only if such remainders are removed.
  EXPECT_EQ(instance.hspeed, 0.0);  // not a tiny remainder
  EXPECT_EQ(instance.vspeed, -2.0);
  instance.set_direction(-90);
  EXPECT_EQ(instance.get_direction(), 270.0);
  EXPECT_EQ(instance.vspeed, 2.0);
  // Directions are brought into one turn: -90 became 270 above, and 765 becomes 45 after two full
  // turns are taken off.
  instance.set_direction(720 + 45);
  EXPECT_EQ(instance.get_direction(), 45.0);
}

TEST(InstanceMotion, AddMotionDerivesBoth) {
  CInstance instance;
  instance.add_motion(0, 3);
  // Four units upwards are added to three to the right, which gives (3, -4) and so a speed of 5.
  instance.add_motion(90, 4);
  EXPECT_NEAR(instance.hspeed, 3.0, 1e-12);  // the components are not snapped
  EXPECT_NEAR(instance.vspeed, -4.0, 1e-12);
  EXPECT_EQ(instance.get_speed(), 5.0);
  EXPECT_NEAR(instance.get_direction(), 53.1301, 1e-4);
}

// Direction and speed are worked out when read; a setter that uses one of them must see
// the components as they are now, also in a copy.
TEST(InstanceMotion, SettersAfterComponentChangesUseTheCurrentDirectionAndSpeed) {
  CInstance instance;
  instance.set_hspeed(3);
  instance.add_motion(270, 4);  // gravity-like: now (3, 4), speed 5
  // The copy is made before direction or speed has been read, so it must be able to work them out
  // itself. Its direction is 360 - 53.13 = 306.87, and turning the original must not change it.
  const CInstance copy = instance;
  instance.set_direction(180);
  EXPECT_EQ(instance.hspeed, -5.0);
  EXPECT_EQ(instance.vspeed, 0.0);
  EXPECT_EQ(copy.get_speed(), 5.0);
  EXPECT_NEAR(copy.get_direction(), 306.8699, 1e-4);

  CInstance other;
  other.set_vspeed(-2);
  other.set_hspeed(0);  // unchanged: no recomputation needed, still right
  other.set_speed(6);   // keeps the direction 90 worked out from the components
  EXPECT_EQ(other.hspeed, 0.0);
  EXPECT_EQ(other.vspeed, -6.0);
  // Six units up and eight to the right give a speed of 10.
  other.add_motion(0, 8);
  EXPECT_EQ(other.get_speed(), 10.0);
}

TEST(InstanceFields, AlarmsOutsideTheRangeReadOffAndIgnoreWrites) {
  CInstance instance;
  instance.set_alarm(11, 5);
  instance.set_alarm(12, 7);
  instance.set_alarm(-1, 7);
  EXPECT_EQ(instance.get_alarm(11), 5);
  EXPECT_EQ(instance.get_alarm(12), -1);
  EXPECT_EQ(instance.get_alarm(-1), -1);
  // Writes to index 12 and -1 must not spill into a neighbouring alarm, so the ones that were
  // never set still read -1, which means off.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(instance.get_alarm(i), -1);
}

TEST(InstanceFields, PathPositionsAreClamped) {
  CInstance instance;
  instance.set_path_position(1.5);
  instance.set_path_positionprevious(-0.5);
  EXPECT_EQ(instance.path_position, 1.0);
  EXPECT_EQ(instance.path_positionprevious, 0.0);
}

using InstanceBoxTest = InstanceTest;

TEST_F(InstanceBoxTest, BoxFollowsScaleMirrorAndRotation) {
  const std::int32_t sprite = add_sprite(1, 32, 16, 16, 8);
  struct Case {
    double xscale, yscale, angle;
    int left, top, right, bottom;
  };
  // Unscaled, left is 100 - 16 = 84 and right is 84 + 32 - 1 = 115, as the right edge is the last
  // pixel inside. With xscale -1 the ends come out as 100 + 16 = 116 and 100 - 16 - 1 = 83, and
  // they are swapped so that left stays below right.
  const Case cases[] = {
      {1, 1, 0, 84, 42, 115, 57},    {2, 1, 0, 68, 42, 131, 57},  {-1, 1, 0, 83, 42, 116, 57},
      {1, -2, 0, 84, 33, 115, 66},   {1, 1, 90, 92, 35, 107, 66}, {1, 1, 180, 85, 43, 116, 58},
  };
  for (const Case& c : cases) {
    CInstance instance;
    instance.set_position(100, 50);
    instance.set_sprite_index(sprite);
    instance.set_image_xscale(c.xscale);
    instance.set_image_yscale(c.yscale);
    instance.set_image_angle(c.angle);
    EXPECT_EQ(instance.bbox_left, c.left) << c.xscale << " " << c.yscale << " " << c.angle;
    EXPECT_EQ(instance.bbox_top, c.top) << c.xscale << " " << c.yscale << " " << c.angle;
    EXPECT_EQ(instance.bbox_right, c.right) << c.xscale << " " << c.yscale << " " << c.angle;
    EXPECT_EQ(instance.bbox_bottom, c.bottom) << c.xscale << " " << c.yscale << " " << c.angle;
    EXPECT_LE(instance.bbox_left, instance.bbox_right);
  }
}

TEST_F(InstanceBoxTest, HalvesRoundToEvenAndPositionMovesTheBox) {
  const std::int32_t sprite = add_sprite(1, 3, 3);
  CInstance instance;
  instance.set_sprite_index(sprite);
  // The position is set after the sprite, so the move itself has to refresh the box. Rounding
  // halves up would give 1 and 3 for left and right.
  instance.set_position(0.5, 1.5);
  EXPECT_EQ(instance.bbox_left, 0);    // 0.5 -> 0
  EXPECT_EQ(instance.bbox_right, 2);   // 2.5 -> 2
  EXPECT_EQ(instance.bbox_top, 2);     // 1.5 -> 2
  EXPECT_EQ(instance.bbox_bottom, 4);  // 3.5 -> 4
}

TEST_F(InstanceBoxTest, MaskSpriteWinsAndNoSpriteOverlapsNothing) {
  const std::int32_t small = add_sprite(1, 4, 4);
  const std::int32_t large = add_sprite(1, 20, 10);
  CInstance instance;
  instance.set_sprite_index(small);
  // The box now comes from the 20 by 10 mask sprite, although the small sprite is still set.
  // Taking the mask away brings back the small sprite's right edge, 3.
  instance.set_mask_index(large);
  EXPECT_EQ(instance.bbox_right, 19);
  EXPECT_EQ(instance.bbox_bottom, 9);
  instance.set_mask_index(-1);
  EXPECT_EQ(instance.bbox_right, 3);
  instance.set_sprite_index(-1);
  EXPECT_EQ(instance.bbox_left, kNoBoundingBox);
  EXPECT_EQ(instance.bbox_top, kNoBoundingBox);
  EXPECT_EQ(instance.bbox_right, kNoBoundingBox);
  EXPECT_EQ(instance.bbox_bottom, kNoBoundingBox);
  EXPECT_FALSE(meets_point(instance, false, -100000, -100000) && meets_point(instance, true, -100000, -100000));
}

TEST_F(InstanceBoxTest, SpriteChangeResetsAnImagePastTheEnd) {
  const std::int32_t many = add_sprite(8, 2, 2);
  const std::int32_t few = add_sprite(3, 2, 2);
  CInstance instance;
  instance.set_sprite(many);
  instance.image_index = 7;
  // Image 7 does not exist in a sprite of 3 images, so it goes back to 0. Further down 2.9 is
  // within the 8 images and keeps its fraction.
  instance.set_sprite(few);
  EXPECT_EQ(instance.sprite_index, few);
  EXPECT_EQ(instance.image_index, 0.0);
  instance.image_index = 2.9;
  instance.set_sprite(many);
  EXPECT_EQ(instance.image_index, 2.9);
  // An unknown sprite number is reported and the current sprite stays.
  instance.set_sprite(99);
  EXPECT_EQ(instance.sprite_index, many);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Setting instance to non-existing sprite: 99");
}

TEST_F(InstanceBoxTest, ObjectGivesItsProperties) {
  const std::int32_t sprite = add_sprite(1, 10, 10);
  const std::int32_t object = add_object(sprite, -1, 7);
  // The flags are set on the object before set_object, which copies them to the instance and also
  // rebuilds the box from the sprite.
  game_data().resources.objects.get(object)->solid = true;
  game_data().resources.objects.get(object)->visible = false;
  CInstance instance;
  instance.set_object(object);
  EXPECT_EQ(instance.object_index, object);
  EXPECT_EQ(instance.sprite_index, sprite);
  EXPECT_EQ(instance.depth, 7.0);
  EXPECT_TRUE(instance.solid);
  EXPECT_FALSE(instance.visible);
  EXPECT_EQ(instance.bbox_right, 9);
}

TEST_F(InstanceBoxTest, PointTestUsesTheBoxAndTheMask) {
  const std::int32_t sprite = add_sprite(1, 4, 4);
  CInstance instance;
  instance.set_sprite_index(sprite);
  instance.set_position(10, 10);
  // The box covers the pixels 10 to 13, and the last pixel reaches up to but not including 14.
  EXPECT_TRUE(meets_point(instance, false, 13.5, 10));   // bbox_right + 0.5
  EXPECT_FALSE(meets_point(instance, false, 14, 10));    // bbox_right + 1
  // The point (11, 11) lies inside the box, so only the mark can make the test fail.
  instance.marked = true;
  EXPECT_FALSE(meets_point(instance, false, 11, 11));
}

}  // namespace
}  // namespace vx::test
