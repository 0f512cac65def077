// What libcurl's result of a step means to a caller of CurlFtpSession; see curl_ftp_session.h.
#include "xfr/transport/curl_ftp_session.h"

#include <string_view>

namespace vek::xfr {
namespace {

// OpenSSL's verification results (X509_V_ERR_*) that a server's certificate most often gets.
CertificateProblem ProblemOf(long verifyResult, std::string_view detail)
{
    switch (verifyResult) {
    case 10: // certificate has expired
        return CertificateProblem::Expired;
    case 9: // certificate is not yet valid
        return CertificateProblem::NotYetValid;
    case 2:  // unable to get issuer certificate
    case 18: // self-signed certificate
    case 19: // self-signed certificate in chain
    case 20: // unable to get local issuer certificate
    case 21: // unable to verify the first certificate
        return CertificateProblem::UnknownIssuer;
    case 62: // host name mismatch
    case 64: // IP address mismatch
        return CertificateProblem::HostMismatch;
    default:
        break;
    }
    // libcurl checks the name itself, after a verification that passed.
    if (detail.find("subject name") != std::string_view::npos ||
        detail.find("host name") != std::string_view::npos)
        return CertificateProblem::HostMismatch;
    return CertificateProblem::Other;
}

} // namespace

FtpStatus CurlFtpSession::MapResult(CURLcode code, long verifyResult) const
{
    if (code == CURLE_OK)
        return {};
    std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION: {
        FtpStatus failed{FtpError::TlsFailed, detail};
        failed.certificate = ProblemOf(verifyResult, detail);
        return failed;
    }
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
        return {FtpError::Passive, detail};
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return {FtpError::Connect, detail};
    case CURLE_LOGIN_DENIED:
        return {FtpError::Login, detail};
    case CURLE_USE_SSL_FAILED:
        return {FtpError::TlsRefused, detail};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return {FtpError::TlsFailed, detail};
    case CURLE_OPERATION_TIMEDOUT:
        return {FtpError::Timeout, detail};
    case CURLE_ABORTED_BY_CALLBACK:
        return {aborted_ ? FtpError::Aborted : FtpError::LocalFile, detail};
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_PARTIAL_FILE: // the server's last reply says why: 426, 451, 552
    case CURLE_REMOTE_ACCESS_DENIED:
        return {FtpError::Refused, detail};
    case CURLE_READ_ERROR:
        return {FtpError::LocalFile, detail};
    default:
        return {FtpError::Other, detail};
    }
}

} // namespace vek::xfr
