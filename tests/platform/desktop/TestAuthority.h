// A certificate authority made by the test itself, and server certificates it signs, written
// as PEM files into a folder the test owns; nothing here is trusted by the system.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// Builds a small certificate chain with OpenSSL: the constructor makes a P-256 key and a
// self-signed authority certificate, and Issue makes a new key and a certificate signed with the
// authority's key. Both go through Make, which numbers and signs the certificate, and through
// Write, which puts the PEM files in the folder. The folder must exist already, since opening a
// file does not create it. A failing OpenSSL call or a file that cannot be opened ends in a
// std::runtime_error.
class TestAuthority {
  public:
    struct Issued {
        std::filesystem::path certFile, keyFile;
    };

    explicit TestAuthority(std::filesystem::path folder)
        : folder_(std::move(folder)), key_(NewKey()) {
        // Made in the body, not in the initialiser list, because Make counts up serial_, which is
        // declared after cert_ and would not be set yet. The authority is valid from an hour ago
        // until a day from now.
        cert_ = Make(key_.get(), "Puzzle Duo Test Authority", nullptr, -3600, 86400,
                     {{NID_basic_constraints, "critical,CA:TRUE"},
                      {NID_key_usage, "critical,keyCertSign,cRLSign"},
                      {NID_subject_key_identifier, "hash"}});
        caFile_ = folder_ / "authority.pem";
        Write(caFile_, [&](FILE* f) { return PEM_write_X509(f, cert_.get()); });
    }

    const std::filesystem::path& caFile() const { return caFile_; }

    // A server certificate for `altName` ("IP:127.0.0.1", "DNS:host"), valid between the two
    // offsets from now, in seconds.
    Issued Issue(const std::string& name, const std::string& altName, long fromSeconds,
                 long untilSeconds) {
        Key key = NewKey();
        Cert cert = Make(key.get(), name, cert_.get(), fromSeconds, untilSeconds,
                         {{NID_basic_constraints, "critical,CA:FALSE"},
                          {NID_ext_key_usage, "serverAuth"},
                          {NID_subject_alt_name, altName},
                          {NID_authority_key_identifier, "keyid"}});
        // The name serves as the common name and as the file name: "local" gives local.pem and
        // local.key. Issuing again under the same name overwrites the earlier pair.
        Issued issued{folder_ / (name + ".pem"), folder_ / (name + ".key")};
        Write(issued.certFile, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
        Write(issued.keyFile, [&](FILE* f) {
            // No cipher and no password, so the key is written unencrypted and a server can load
            // it without asking.
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
        return issued;
    }

  private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

    static Key NewKey() {
        Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        if (!key) throw std::runtime_error("no key for the test authority");
        return key;
    }

    // Signed by this authority, or by the key itself when `issuer` is null.
    Cert Make(EVP_PKEY* key, const std::string& name, X509* issuer, long from, long until,
              const std::vector<std::pair<int, std::string>>& extensions) {
        Cert cert(X509_new(), X509_free);
        X509* x = cert.get();
        // Version 2 is how X.509 writes v3, which extensions need. The chain stops at the first
        // failing call, a null certificate included. The public key has to be set before the
        // extensions, because the "hash" identifier is computed from it.
        bool ok = x && X509_set_version(x, 2) &&
                  ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial_) &&
                  X509_gmtime_adj(X509_getm_notBefore(x), from) &&
                  X509_gmtime_adj(X509_getm_notAfter(x), until) && X509_set_pubkey(x, key) &&
                  X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_UTF8,
                                             reinterpret_cast<const unsigned char*>(name.c_str()),
                                             -1, -1, 0) &&
                  X509_set_issuer_name(x, X509_get_subject_name(issuer ? issuer : x));
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // Extensions take their subject and issuer from this context: "keyid" copies the issuer's
        // key identifier, which the authority has from its own "hash" extension.
        X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
        for (auto& [nid, value] : extensions) {
            X509_EXTENSION* ext =
                ok ? X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()) : nullptr;
            // Once one extension fails, ok stays false and the remaining ones are not built.
            // X509_add_ext stores a copy, so ext is freed either way, and freeing null does
            // nothing.
            ok = ext && X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers all the fields set above. X509_sign
        // returns the signature's size, hence the test for more than 0.
        ok = ok && X509_sign(x, issuer ? key_.get() : key, EVP_sha256()) > 0;
        if (!ok) throw std::runtime_error("the test authority cannot make " + name);
        return cert;
    }

    // `write` gets the open file and returns 0 on failure, as the PEM_write functions do. The file
    // is closed on leaving, also when this throws.
    template <class WriteTo>
    static void Write(const std::filesystem::path& path, WriteTo write) {
        std::unique_ptr<FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "w"), std::fclose);
        if (!f || !write(f.get())) throw std::runtime_error("cannot write " + path.string());
    }

    std::filesystem::path folder_;
    Key key_;
    Cert cert_{nullptr, X509_free};
    std::filesystem::path caFile_;
    // Counted up before use, so the authority itself has serial 1 and the first issued certificate
    // 2; serials of one issuer must differ.
    long serial_ = 0;
};
