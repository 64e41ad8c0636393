#pragma once
// A small keyframe clip player. In a scene file:
//   [component type="Animator"]
//   defaultClip = "blink"
//   clips = [{name = "blink", loop = true, tracks = [
//     {path = "Eyes", property = "enabled", keys = [(0, 1), (3.8, 0), (4, 1)]},
//     {path = "", property = "scale", keys = [(0, 1), (2, 1.05), (4, 1)]}]}]
// A key is (time, value...): position takes (t, x, y[, z]), scale (t, s) or
// (t, x, y, z), rotation (t, z) or (t, x, y, z) in degrees, alpha (t, a) and
// enabled (t, 0 or 1). Paths lead from the animator's object to a child
// ("" is the object itself). alpha and enabled act on the object's renderer
// (a SpriteRenderer, else a UI graphic). Values between keys are linear,
// enabled steps. A clip ends at its last key; once-clips hold their last pose.
// Disabling the component freezes the pose; enabling it again resumes, or,
// with restartOnEnable = true, plays the clip again from its beginning (a
// panel's entrance each time it shows).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/value_codec.h"

namespace plat {

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Enabled };
template <>
struct EnumNames<AnimatedProperty> {
  static constexpr const char* names[] = {"position", "scale", "rotation", "alpha", "enabled"};
};

struct AnimationKey {
  float time = 0;
  float value[3] = {0, 0, 0};
  int count = 0;  // values given
};
template <>
struct Codec<AnimationKey> {
  static void decode(const Value& v, AnimationKey& out, LoadContext&);
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<AnimationKey> keys;
};
template <>
struct RecordDescription<AnimationTrack> {
  template <class B>
  static void describe(B& b) {
    b.field("path", &AnimationTrack::path).field("property", &AnimationTrack::property).field("keys", &AnimationTrack::keys);
  }
};

struct AnimationClip {
  std::string name;
  bool loop = true;
  std::vector<AnimationTrack> tracks;
  float length() const;
};
template <>
struct RecordDescription<AnimationClip> {
  template <class B>
  static void describe(B& b) {
    b.field("name", &AnimationClip::name).field("loop", &AnimationClip::loop).field("tracks", &AnimationClip::tracks);
  }
};

class Animator : public Component {
  PLAT_COMPONENT(Animator)
 public:
  // Starts a clip from its beginning; an unknown name is one error line.
  PLAT_HANDLER(play)(const std::string& clip);
  PLAT_HANDLER(stop)() { playing_ = false; }
  bool playing() const { return playing_; }
  const std::string& currentClip() const;
  double clipTime() const { return time_; }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }


 protected:
  void onEnable() override;
  void start() override;
  void update() override;

 private:
  void apply();

  PLAT_FIELD(std::vector<AnimationClip>, clips_);
  PLAT_FIELD(std::string, defaultClip_);  // empty: the first clip
  PLAT_FIELD(float, speed_) = 1;
  PLAT_FIELD(bool, playOnStart_) = true;
  PLAT_FIELD(bool, restartOnEnable_) = false;

  int current_ = -1;
  double time_ = 0;
  bool playing_ = false;
};

}  // namespace plat
