// The Windows backend honours every feature a description can ask for, as the Qt backend
// does: both are held to the class library's one list.
#include "Backend.h"

#include <gtest/gtest.h>

TEST(Features, TheBackendHonoursEveryFeatureADescriptionCanAskFor) {
  EXPECT_EQ(Backend::Features(), AllFeatures());
}
