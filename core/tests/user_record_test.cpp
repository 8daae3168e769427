// The user record keeps only a salted hash of a password.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>

#include "core/users/UserRecord.h"

namespace qel {

namespace test {
namespace {

TEST(UserRecord, StoresASaltedHashThatFitsThePasswordColumnAndChecksIt) {
  CUserRecord user;
  user.SetPassword("s3cret'pass");
  EXPECT_EQ(user.m_password.find("s3cret"), std::string::npos);
  EXPECT_LE(user.m_password.size(), 64u);
  EXPECT_TRUE(user.CheckPassword("s3cret'pass"));
  EXPECT_FALSE(user.CheckPassword("s3cret'pasS"));
  EXPECT_FALSE(user.CheckPassword(""));

  CUserRecord other;
  other.SetPassword("s3cret'pass");
  EXPECT_NE(other.m_password, user.m_password);  // a fresh salt each time
}

TEST(UserRecord, NoPasswordAndForeignTextsNeverCheck) {
  CUserRecord user;
  user.SetPassword("");
  EXPECT_FALSE(user.HasPassword());
  EXPECT_FALSE(user.CheckPassword(""));
  // A plain text in the column (not a stored hash) is no password at all.
  user.m_password = "secret";
  EXPECT_FALSE(user.CheckPassword("secret"));
  const std::string stored = HashUserPassword("x");
  EXPECT_FALSE(VerifyUserPassword(stored.substr(0, stored.size() - 1), "x"));
  EXPECT_FALSE(VerifyUserPassword("pbkdf2:99999999999:AAAAAAAAAAAAAAAA:" + std::string(32, 'A'), "x"));
}

// A stored hash of the program's form made with another iteration count:
// right for the typed text, but not of the program's making.
std::string HashWithCount(const std::string& typed, int iterations) {
  const unsigned char salt[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  unsigned char hash[24];
  EXPECT_EQ(PKCS5_PBKDF2_HMAC(typed.data(), static_cast<int>(typed.size()), salt, sizeof salt, iterations, EVP_sha256(),
                              sizeof hash, hash),
            1);
  auto base64 = [](const unsigned char* data, int n) {
    unsigned char out[64];
    const int written = EVP_EncodeBlock(out, data, n);
    return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(written));
  };
  return "pbkdf2:" + std::to_string(iterations) + ":" + base64(salt, sizeof salt) + ":" + base64(hash, sizeof hash);
}

TEST(UserRecord, OnlyTheProgramsOwnIterationCountIsAccepted) {
  // The program's own count checks; a cheap or a slow one is refused, even
  // though the hash is right for the text.
  EXPECT_TRUE(VerifyUserPassword(HashWithCount("pw", 100000), "pw"));
  EXPECT_FALSE(VerifyUserPassword(HashWithCount("pw", 100000), "pW"));
  for (const int count : {1, 1000, 99999, 100001, 1000000}) {
    EXPECT_FALSE(VerifyUserPassword(HashWithCount("pw", count), "pw")) << count;
  }
  // Written another way, the same count is no hash of ours either.
  std::string padded = HashWithCount("pw", 100000);
  padded.insert(std::string("pbkdf2:").size(), "0");
  EXPECT_FALSE(VerifyUserPassword(padded, "pw"));
}

}  // namespace
}  // namespace test

}  // namespace qel
