#include <gtest/gtest.h>

#include <string>

#include "radedoziraze/UniqueStringBank.h"

TEST(UniqueBank, LookupAddsAnEmptyEntry)
{
    CUniqueBank bank;
    EXPECT_EQ(CUniqueBank::GetInstance(), &bank);
    EXPECT_EQ(bank.GetOriginalData("x"), nullptr);
    EXPECT_EQ(bank.GetCount(), 1);
    CString key;
    EXPECT_TRUE(bank.GetIndexKey(nullptr, key));
    EXPECT_STREQ(key, "x");
    EXPECT_EQ(bank.GetSign("x"), nullptr);
    EXPECT_EQ(bank.GetCount(), 1);
}

TEST(UniqueBank, SignsReferenceCountsAndRemoval)
{
    CUniqueBank bank;
    int p = 0, q = 0;
    bank.SetOriginalData("k", &q);
    EXPECT_EQ(bank.AddRef(&q), 1);
    bank.SetOriginalData("k", &p); // replaces data and resets the count
    EXPECT_EQ(bank.GetSign("k"), &p);
    EXPECT_EQ(bank.GetOriginalData_fromSign(&p), &p);
    EXPECT_EQ(bank.AddRef(&p), 1);
    EXPECT_EQ(bank.AddRef(&p), 2);
    EXPECT_EQ(bank.DelRef(&p), 1);
    EXPECT_EQ(bank.DelRef(&p), 0);
    EXPECT_EQ(bank.DelRef(&p), -1); // the entry stays below zero
    EXPECT_EQ(bank.GetCount(), 1);

    // A sign no entry holds counts on the empty key.
    EXPECT_EQ(bank.AddRef(&q), 1);
    CString key("unchanged");
    EXPECT_FALSE(bank.GetIndexKey(&q, key));
    EXPECT_STREQ(key, "unchanged");
    EXPECT_TRUE(bank.GetIndexKey(nullptr, key));
    EXPECT_STREQ(key, "");

    bank.RemoveOriginalData(&p);
    EXPECT_FALSE(bank.GetIndexKey(&p, key));
    EXPECT_EQ(bank.GetCount(), 1);
}

TEST(UniqueBank, KeysAreExactAndCaseSensitive)
{
    CUniqueBank bank;
    int a = 0, b = 0;
    bank.SetOriginalData("Name", &a);
    bank.SetOriginalData("name", &b);
    EXPECT_EQ(bank.GetOriginalData("Name"), &a);
    EXPECT_EQ(bank.GetOriginalData("name"), &b);
    // Code-page bytes above 0x7F are keys like any other.
    bank.SetOriginalData("\xC7\xD1\xB1\xDB", &a);
    CString key;
    ASSERT_TRUE(bank.GetIndexKey(&b, key));
    EXPECT_STREQ(key, "name");
}

TEST(UniqueBank, SignSearchFollowsBucketOrder)
{
    // Two keys with the same data: the one in the lower bucket is found first.
    const char* k1 = "alpha";
    const char* k2 = "omega";
    UINT b1 = CUniqueBank::HashKey(k1) % CUniqueBank::kBuckets;
    UINT b2 = CUniqueBank::HashKey(k2) % CUniqueBank::kBuckets;
    ASSERT_NE(b1, b2);
    CUniqueBank bank;
    int shared = 0;
    bank.SetOriginalData(k1, &shared);
    bank.SetOriginalData(k2, &shared);
    CString key;
    ASSERT_TRUE(bank.GetIndexKey(&shared, key));
    EXPECT_STREQ(key, b1 < b2 ? k1 : k2);
    // The hash adds each byte to 33 times the hash so far; bytes count signed.
    EXPECT_EQ(CUniqueBank::HashKey("ab"), 33u * 'a' + 'b');
    EXPECT_EQ(CUniqueBank::HashKey("\xFF"), 0xFFFFFFFFu);
}

TEST(UniqueBank, InstancePointerFollowsTheLatestBank)
{
    {
        CUniqueBank first;
        {
            CUniqueBank second;
            EXPECT_EQ(CUniqueBank::GetInstance(), &second);
        }
        EXPECT_EQ(CUniqueBank::GetInstance(), nullptr);
    }
    EXPECT_EQ(CUniqueBank::GetInstance(), nullptr);
}
