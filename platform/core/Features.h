// What a form description can ask of the platform that a backend might not do. Each backend
// states the ones it honours (Backend::Features), and the core refuses a description that
// asks for one its backend lacks, so that nothing asked for is ever silently left undone.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

enum class TFeature {
  Everywhere, // what every backend does; stands for no particular feature
  FrameNone,
  FrameSingle,
  FrameSizeable,
  FrameDialog,
  FrameToolWindow,
  FrameSizeableToolWindow,
  PlacedAsDesigned,
  PlacedByThePlatform,
  CentredOnTheScreen,
  LabelAlignedRight,
  LabelCentred,
  PickerLongDate,
  PickerUpDown,
  CalendarAlignedRight,
  BoldText,
  ItalicText,
  UnderlinedText,
  StruckOutText,
  Count
};

using TFeatures = std::bitset<static_cast<std::size_t>(TFeature::Count)>;

// Every feature but Everywhere, for a backend that honours them all and for the tests.
TFeatures AllFeatures() noexcept;

// Throws EReadError naming What (the description's spelling) when the backend built into
// this program does not honour Feature.
void RequireFeature(TFeature Feature, std::string_view What);
