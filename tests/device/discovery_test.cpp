// Finding and identifying the card's control device, against a scripted driver.
#include <gtest/gtest.h>

#include "device/device.h"
#include "tests/device/scripted_driver.h"

namespace {

// Gives each test a fresh ScriptedDriver bound behind the device seam, with no interfaces
// published until the test calls Publish.
class Discovery : public ::testing::Test {
protected:
    void SetUp() override { BindScriptedDriver(&driver); }
    // CloseDevice runs before the unbind, so any handle still open is closed through this driver
    // and its counters end at zero.
    void TearDown() override
    {
        CloseDevice();
        BindScriptedDriver(nullptr);
    }

    // Replaces the whole list; a test that never publishes has no card at all.
    void Publish(std::vector<ScriptedInterface> interfaces) { driver.interfaces = std::move(interfaces); }

    // Checks the link's side (its handle and the detail records it holds) as well as the driver's
    // counts of open handles and information sets.
    void ExpectNothingOpen()
    {
        EXPECT_EQ(nullptr, DeviceHandle);
        EXPECT_EQ(0, driver.handlesOpen);
        EXPECT_EQ(0, driver.infoSetsOpen) << "the information set is destroyed";
        EXPECT_EQ(0, DetailRecordsHeld) << "the detail record is freed";
    }

    ScriptedDriver driver;
};

// A member that opens and gives a usable detail record but answers Identify the given way.
ScriptedInterface WithIdentity(ScriptedInterface::Identity identity)
{
    ScriptedInterface member;
    member.identity = identity;
    return member;
}

TEST_F(Discovery, WithNoCardNothingIsFoundAndNothingStaysOpen)
{
    // The first enumeration already fails at index 0, so nothing is opened.
    EXPECT_EQ(0, OpenDevice());
    ExpectNothingOpen();
    EXPECT_TRUE(driver.opens.empty());
}

TEST_F(Discovery, WithoutAnInformationSetTheSearchEndsAtOnce)
{
    // A member is published, yet with no information set the link never enumerates or opens it.
    Publish({ScriptedInterface()});
    driver.noInfoSet = true;
    EXPECT_EQ(0, OpenDevice());
    EXPECT_TRUE(driver.opens.empty());
    EXPECT_EQ(nullptr, DeviceHandle);
}

TEST_F(Discovery, AsksForThePresentInterfacesOfTheCardsClassAndOpensThePathForReadAndWrite)
{
    Publish({ScriptedInterface()});
    ASSERT_EQ(1, OpenDevice());

    EXPECT_TRUE(IsEqualGUID(DeviceInterfaceGuid, driver.classAsked));
    const GUID expected = {0x3210B081, 0xE19C, 0x11D5, {0x9C, 0x51, 0x00, 0x00, 0xF4, 0x61, 0x43, 0x7F}};
    EXPECT_TRUE(IsEqualGUID(expected, DeviceInterfaceGuid));
    // 0x12 is DIGCF_PRESENT | DIGCF_DEVICEINTERFACE: only present members of the interface class.
    EXPECT_EQ(0x12u, driver.classFlags);
    // One logged read with a record: the size query passes none and so is not logged.
    ASSERT_EQ(1u, driver.detailSizeFields.size());
    // The platform's sizes of the two records: 28 and 5 bytes in the 32-bit program, 32 and 8
    // in a 64-bit build.
    const bool build32 = sizeof(void*) == 4;
    // One size field is logged per enumeration call, and the first is the one that found member 0.
    ASSERT_FALSE(driver.dataSizeFields.empty());
    EXPECT_EQ(build32 ? 28u : 32u, driver.dataSizeFields[0]) << "the interface data record";
    EXPECT_EQ(build32 ? 5u : 8u, driver.detailSizeFields[0]) << "the fixed part of the detail record";
    ASSERT_EQ(1u, driver.opens.size());
    const ScriptedOpen& open = driver.opens[0];
    EXPECT_EQ(ScriptedPath(0), open.path);
    EXPECT_EQ(DWORD(GENERIC_READ | GENERIC_WRITE), open.access);
    EXPECT_EQ(DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE), open.share);
    EXPECT_EQ(DWORD(OPEN_EXISTING), open.disposition);
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_NORMAL), open.flags);
    EXPECT_FALSE(open.security);
    EXPECT_FALSE(open.templateFile);

    // After a success, only the device handle stays open: the set is destroyed and the detail
    // record is freed.
    EXPECT_EQ(ScriptedHandle(0), DeviceHandle);
    EXPECT_EQ(1, driver.handlesOpen);
    EXPECT_EQ(0, driver.infoSetsOpen);
    EXPECT_EQ(0, DetailRecordsHeld);
}

TEST_F(Discovery, IdentifySendsGroupOneCommandOneWithBothWordsPresetTo255)
{
    Publish({ScriptedInterface()});
    ASSERT_EQ(1, OpenDevice());
    // Identify is the only request OpenDevice sends.
    ASSERT_EQ(1u, driver.io.size());
    const ControlRequest& sent = driver.io[0].sent;
    EXPECT_EQ(1u, sent.group);
    EXPECT_EQ(1u, sent.command);
    // LeavesWords sends these 255s back unchanged, and RejectedIdentity shows that such a reply is
    // refused.
    EXPECT_EQ(255u, sent.word2);
    EXPECT_EQ(255u, sent.word3);
    EXPECT_EQ(84u, driver.io[0].inSize);
    EXPECT_EQ(84u, driver.io[0].outSize);
}

TEST_F(Discovery, KeepsTheSecondInterfaceWhenOnlyItAnswersAndClosesTheFirst)
{
    Publish({WithIdentity(ScriptedInterface::WrongCodes), WithIdentity(ScriptedInterface::Answers)});
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(ScriptedHandle(1), DeviceHandle);
    // Only member 0 is closed; the kept handle of member 1 stays open.
    EXPECT_EQ(std::vector<int>{0}, driver.closed);
    EXPECT_EQ(1, driver.handlesOpen);
    EXPECT_EQ(1, driver.mostHandlesOpen) << "the first was closed before the second was opened";
    EXPECT_EQ(0, driver.infoSetsOpen);
    EXPECT_EQ(0, DetailRecordsHeld);
}

TEST_F(Discovery, SkipsAnInterfaceThatCannotBeOpened)
{
    ScriptedInterface locked;
    // CreateFile logs the attempt on member 0 but returns INVALID_HANDLE_VALUE; with no handle to
    // close, closed stays empty.
    locked.openFails = true;
    Publish({locked, ScriptedInterface()});
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(ScriptedHandle(1), DeviceHandle);
    EXPECT_TRUE(driver.closed.empty());
}

// Runs the same test once for each way of answering Identify that the link must refuse.
class RejectedIdentity : public Discovery, public ::testing::WithParamInterface<ScriptedInterface::Identity> {};

// The member is opened and asked, then its handle is closed, and the search ends with 0.
TEST_P(RejectedIdentity, IsClosedAndNothingIsFound)
{
    Publish({WithIdentity(GetParam())});
    EXPECT_EQ(0, OpenDevice());
    EXPECT_EQ(std::vector<int>{0}, driver.closed);
    ExpectNothingOpen();
}

// The names are indexed by the enumerator's value, so they must keep the enum's order from Answers
// to FailsRequest.
std::string IdentityName(const ::testing::TestParamInfo<ScriptedInterface::Identity>& info)
{
    static const char* const names[] = {"Answers", "WrongCodes", "SwappedCodes", "UntouchedWords", "FailedRequest"};
    return names[info.param];
}

// Answers is left out, because it is the one reply that is accepted.
INSTANTIATE_TEST_SUITE_P(Answers, RejectedIdentity,
                         ::testing::Values(ScriptedInterface::WrongCodes, ScriptedInterface::SwappedCodes,
                                           ScriptedInterface::LeavesWords, ScriptedInterface::FailsRequest),
                         IdentityName);

TEST_F(Discovery, ASecondOpenDeviceKeepsTheHandleWithoutEnumerating)
{
    Publish({ScriptedInterface()});
    ASSERT_EQ(1, OpenDevice());
    // The second call finds the handle already set: classDevsCalls stays at 1 and no second
    // CreateFile is made.
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(1, driver.classDevsCalls);
    EXPECT_EQ(1u, driver.opens.size());
    EXPECT_EQ(ScriptedHandle(0), DeviceHandle);
}

TEST_F(Discovery, CloseDeviceClosesTheHandleOnceAndClearsIt)
{
    Publish({ScriptedInterface()});
    ASSERT_EQ(1, OpenDevice());
    CloseDevice();
    // The second call finds no handle, so closed holds member 0 once.
    CloseDevice();
    EXPECT_EQ(nullptr, DeviceHandle);
    EXPECT_EQ(std::vector<int>{0}, driver.closed);
    EXPECT_EQ(0, driver.handlesOpen);
}

// A first member whose detail cannot be used ends the search with 0, though the second
// member would answer.
struct BadDetail {
    // The test's name, also printed by PrintTo.
    const char* name;
    ScriptedInterface member;
    // 0 where the link refuses the reported size before it allocates or reads.
    size_t detailReads;  // reads with a record (the size query has none)
    bool only32Bit;      // holds only where the size cannot be allocated
};

// gtest prints a parameter through this in failure messages, instead of dumping its bytes.
void PrintTo(const BadDetail& row, std::ostream* out) { *out << row.name; }

ScriptedInterface DetailFails()
{
    ScriptedInterface member;
    member.detailFails = true;
    return member;
}

// Makes GetDeviceInterfaceDetail report this size in place of the one the path needs.
ScriptedInterface ReportsDetailSize(DWORD size)
{
    ScriptedInterface member;
    member.reportedDetailSize = size;
    return member;
}

ScriptedInterface UnterminatedPath()
{
    ScriptedInterface member;
    member.unterminatedPath = true;
    return member;
}

class UnusableDetail : public Discovery, public ::testing::WithParamInterface<BadDetail> {};

TEST_P(UnusableDetail, EndsTheSearchWithNothingOpen)
{
    // This row depends on the allocation failing, which holds only in a 32-bit process.
    if (GetParam().only32Bit && sizeof(void*) != 4)
        GTEST_SKIP() << "a 64-bit process can allocate a record of nearly 4 GB";
    // The bad member comes first, so the good second one is never reached.
    Publish({GetParam().member, ScriptedInterface()});
    EXPECT_EQ(0, OpenDevice());
    EXPECT_TRUE(driver.opens.empty()) << "no member is opened, not even the good second one";
    // Shows whether the link read the record or refused the size before reading.
    EXPECT_EQ(GetParam().detailReads, driver.detailSizeFields.size());
    ExpectNothingOpen();
}

// A size of 3 is below the fixed part (5 bytes in 32-bit, 8 in 64-bit), and 0xFFFFFFF0 cannot be
// allocated in 32 bits; both end the search with no read. ReadFails and PathWithoutEnd each make
// one read, which fails or yields a path with no end.
INSTANTIATE_TEST_SUITE_P(Details, UnusableDetail,
                         ::testing::Values(BadDetail{"ReadFails", DetailFails(), 1, false},
                                           BadDetail{"SizeBelowTheFixedPart", ReportsDetailSize(3), 0, false},
                                           BadDetail{"SizeThatCannotBeAllocatedIn32Bit", ReportsDetailSize(0xFFFFFFF0u), 0, true},
                                           BadDetail{"PathWithoutEnd", UnterminatedPath(), 1, false}),
                         [](const ::testing::TestParamInfo<BadDetail>& info) { return std::string(info.param.name); });

}  // namespace
