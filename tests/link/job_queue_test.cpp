/*
 * Checks JobQueue's rule that a request of a kind already waiting is refused until the engine
 * takes it. Also checks that the request builders fill in their mode, name, register list and
 * replace flag.
 */
#include <gtest/gtest.h>

#include "link/job.h"

namespace tq370 {
namespace {

TEST(JobQueue, ARequestRaisedAgainWhileItWaitsHasNoFurtherEffect) {
    JobQueue jobs;
    ASSERT_TRUE(jobs.pushUnlessWaiting(recallRequest(3)));
    EXPECT_FALSE(jobs.pushUnlessWaiting(recallRequest(5))) << "the first still waits";
    ASSERT_TRUE(jobs.pushUnlessWaiting(saveModeRequest(2, u"Stage"))) << "another kind";

    // take removes the waiting request of one kind, keeping its original mode 3, and leaves other
    // kinds queued.
    const auto taken = jobs.take(JobKind::RecallMode);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->mode, 3);
    EXPECT_FALSE(jobs.waiting(JobKind::RecallMode));
    EXPECT_TRUE(jobs.pushUnlessWaiting(recallRequest(5))) << "taken by the engine: raised anew";

    const auto save = jobs.take(JobKind::SaveMode);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->name, u"Stage");
    const JobRequest upload = uploadRequest("live.mxb");
    EXPECT_EQ(upload.registers, uploadRegisterList());
    EXPECT_TRUE(saveToFileRequest("a.mxb").replaceExisting);
}

}  // namespace
}  // namespace tq370
