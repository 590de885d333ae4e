#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "common/Failure.h"
#include "platform/HttpRequest.h"

using zorva::Failure;
using zorva::HttpRequest;
namespace err = zorva::err;

namespace {

const QString kPath = QStringLiteral("/kLIM/APP/v0100/kLIMsrv.asp");

const QByteArray kFault =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP:Envelope xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP:Body><SOAP:Fault>"
    "<faultcode>SOAP:Server</faultcode><faultstring>Chyba služby</faultstring></SOAP:Fault></SOAP:Body>"
    "</SOAP:Envelope>";

// A service on 127.0.0.1 that records what it received and answers as told.
struct Service {
    QHttpServer server;
    quint16 port = 0;
    QByteArray receivedBody;
    QByteArray receivedContentType;
    int requests = 0;
    QByteArray answerType = "text/xml; charset=utf-8";
    QByteArray answerBody;
    QHttpServerResponse::StatusCode answerStatus = QHttpServerResponse::StatusCode::Ok;

    // With a certificate the service speaks HTTPS; it has to be set up before listening.
    explicit Service(const QSslCertificate& certificate = QSslCertificate(), const QSslKey& key = QSslKey())
    {
        if (!certificate.isNull()) server.sslSetup(certificate, key);
        server.route(kPath, QHttpServerRequest::Method::Post, [this](const QHttpServerRequest& request) {
            ++requests;
            receivedBody = request.body();
            for (const auto& header : request.headers()) {
                if (header.first.compare("content-type", Qt::CaseInsensitive) == 0) receivedContentType = header.second;
            }
            return QHttpServerResponse(answerType, answerBody, answerStatus);
        });
        port = server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString& path = kPath) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    }
};

// A throw-away self-signed certificate for 127.0.0.1, valid 2000 to 2199, for the HTTPS service.
const QByteArray kTestKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgvdvwuvI6QYeeOj5S\n"
    "mgC93uvDpp7A/bdAkALI/Zzu+UahRANCAARCq8esCB94C2HUtE4nUdmtDMP0YK+f\n"
    "jlO7BoPKOpfjk4F8TBL9yMgOUNRsDVRVD1PK1zXmAnjZlRLmJQ+mDiRl\n"
    "-----END PRIVATE KEY-----\n";
const QByteArray kTestCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBTjCB9qADAgECAhQ74+tlVGbmZCeIqFP+wI3UVTA7JzAKBggqhkjOPQQDAjAU\n"
    "MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjE5OTEyMzEw\n"
    "MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49\n"
    "AwEHA0IABEKrx6wIH3gLYdS0TidR2a0Mw/Rgr5+OU7sGg8o6l+OTgXxMEv3IyA5Q\n"
    "1GwNVFUPU8rXNeYCeNmVEuYlD6YOJGWjJDAiMA8GA1UdEQQIMAaHBH8AAAEwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNHADBEAiAQuw50z/4TpTiOgTcPDiI5\n"
    "yiBj03LXixJQDrTolN9Q9AIgLmBp97vRROogumuDFWcT5rXfqP9BhusZ4+YJAAQI\n"
    "Z24=\n"
    "-----END CERTIFICATE-----\n";

// Polls as the main window does: readyState until 4, processing events in between. The deadline
// only keeps a broken build from hanging the test run.
void waitForCompletion(const HttpRequest& request)
{
    const QDeadlineTimer guard(30000);
    while (request.readyState() != 4 && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(request.readyState(), 4);
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

TEST(HttpRequest, PostsTheBodyAsUtf8AndParsesTheAnswer)
{
    Service service;
    ASSERT_NE(service.port, 0);
    service.answerBody =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kLIM:Response xmlns:kLIM=\"u\" "
        "xmlns:RUX=\"r\"><RUX:JME>Žluťoučký kůň</RUX:JME></kLIM:Response>";
    const QString body = QStringLiteral(
        "<SOAP:Envelope xmlns:SOAP=\"s\"><RUX:JME>Příliš žluťoučký kůň</RUX:JME>"
        "</SOAP:Envelope>");

    HttpRequest request;
    int completed = 0;
    QObject::connect(&request, &HttpRequest::completed, [&] { ++completed; });
    EXPECT_EQ(request.readyState(), 0);
    request.open(QStringLiteral("POST"), service.url(), true);
    EXPECT_EQ(request.readyState(), 1);
    request.send(body);
    EXPECT_NE(request.readyState(), 4);
    waitForCompletion(request);

    EXPECT_EQ(service.requests, 1);
    EXPECT_EQ(service.receivedBody, body.toUtf8());
    EXPECT_EQ(service.receivedContentType, QByteArray("text/xml; charset=utf-8"));
    EXPECT_EQ(request.status(), 200);
    EXPECT_FALSE(request.failed());
    EXPECT_TRUE(request.errorText().isEmpty());
    EXPECT_TRUE(request.bodyArrived());
    EXPECT_EQ(request.responseBody(), service.answerBody);
    EXPECT_EQ(request.responseXML().selectSingle(QStringLiteral("//RUX:JME")).text(), QStringLiteral("Žluťoučký kůň"));
    EXPECT_EQ(completed, 1);
}

TEST(HttpRequest, AServerErrorWithAFaultIsAnAnswer)
{
    Service service;
    service.answerBody = kFault;
    service.answerStatus = QHttpServerResponse::StatusCode::InternalServerError;
    HttpRequest request;
    request.open(QStringLiteral("POST"), service.url());
    request.send(QStringLiteral("<x/>"));
    waitForCompletion(request);

    EXPECT_FALSE(request.failed());
    EXPECT_EQ(request.status(), 500);
    EXPECT_TRUE(request.bodyArrived());
    EXPECT_EQ(request.responseXML().selectSingle(QStringLiteral("//SOAP:Fault/faultstring")).text(),
              QStringLiteral("Chyba služby"));
}

TEST(HttpRequest, AnAnswerThatIsNotXmlGivesAnEmptyDocument)
{
    Service service;
    service.answerType = "text/html";
    service.answerBody = "<html><body>Service Unavailable<br></body></html>";
    HttpRequest request;
    request.open(QStringLiteral("POST"), service.url());
    request.send(QStringLiteral("<x/>"));
    waitForCompletion(request);

    EXPECT_FALSE(request.failed());
    EXPECT_EQ(request.status(), 200);
    EXPECT_TRUE(request.bodyArrived());
    EXPECT_TRUE(request.responseXML().isEmpty());

    // An unknown address on the same server is an answer too.
    HttpRequest missing;
    missing.open(QStringLiteral("POST"), service.url(QStringLiteral("/missing")));
    missing.send(QStringLiteral("<x/>"));
    waitForCompletion(missing);
    EXPECT_FALSE(missing.failed());
    EXPECT_EQ(missing.status(), 404);
    EXPECT_TRUE(missing.responseXML().isEmpty());
}

TEST(HttpRequest, ARefusedConnectionEndsAsFailed)
{
    HttpRequest request;
    int completed = 0;
    QObject::connect(&request, &HttpRequest::completed, [&] { ++completed; });
    request.open(QStringLiteral("POST"), QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort()));
    request.send(QStringLiteral("<x/>"));
    waitForCompletion(request);

    EXPECT_TRUE(request.failed());
    EXPECT_EQ(request.problem(), HttpRequest::Problem::Refused);
    EXPECT_FALSE(request.errorText().isEmpty());
    EXPECT_EQ(request.status(), 0);
    EXPECT_FALSE(request.bodyArrived());
    EXPECT_TRUE(request.responseXML().isEmpty());
    EXPECT_EQ(completed, 1);
}

TEST(HttpRequest, AServerThatNeverAnswersIsGivenUp)
{
    QTcpServer silent;  // accepts connections and says nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    HttpRequest request;
    request.setTimeoutMs(500);
    request.open(QStringLiteral("POST"), QStringLiteral("http://127.0.0.1:%1%2").arg(silent.serverPort()).arg(kPath));
    request.send(QStringLiteral("<x/>"));
    waitForCompletion(request);

    EXPECT_TRUE(request.failed());
    EXPECT_EQ(request.problem(), HttpRequest::Problem::Timeout) << qPrintable(request.errorText());
    EXPECT_EQ(request.status(), 0);
    EXPECT_TRUE(request.responseXML().isEmpty());
}

TEST(HttpRequest, HttpsIsSpokenAndAnUntrustedServerIsAFailure)
{
    const QSslCertificate certificate(kTestCertificate);
    const QSslKey key(kTestKey, QSsl::Ec);
    ASSERT_FALSE(certificate.isNull());
    ASSERT_FALSE(key.isNull());
    Service service(certificate, key);
    service.answerBody = "<ok>přes TLS</ok>";
    const QString url = QStringLiteral("https://127.0.0.1:%1%2").arg(service.port).arg(kPath);

    HttpRequest untrusted;
    untrusted.open(QStringLiteral("POST"), url);
    untrusted.send(QStringLiteral("<x/>"));
    waitForCompletion(untrusted);
    EXPECT_TRUE(untrusted.failed());
    EXPECT_EQ(untrusted.problem(), HttpRequest::Problem::Tls);
    EXPECT_FALSE(untrusted.errorText().isEmpty());
    EXPECT_EQ(service.requests, 0);

    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    HttpRequest trusted;
    trusted.open(QStringLiteral("POST"), url);
    trusted.send(QStringLiteral("<x>žluťoučký</x>"));
    waitForCompletion(trusted);
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_FALSE(trusted.failed()) << qPrintable(trusted.errorText());
    EXPECT_EQ(trusted.status(), 200);
    EXPECT_EQ(service.receivedBody, QStringLiteral("<x>žluťoučký</x>").toUtf8());
    EXPECT_EQ(trusted.responseXML().root().text(), QStringLiteral("přes TLS"));
}

TEST(HttpRequest, ASynchronousSendReturnsCompleted)
{
    Service service;
    service.answerBody = "<ok/>";
    HttpRequest request;
    request.open(QStringLiteral("POST"), service.url(), false);
    request.send(QStringLiteral("<x/>"));
    EXPECT_EQ(request.readyState(), 4);
    EXPECT_EQ(request.responseXML().root().name(), QStringLiteral("ok"));
}

TEST(HttpRequest, MalformedAddressesAndMethodsAreFailures)
{
    const char* urls[] = {
        "",
        "kLIMsrv.asp",
        "/kLIM/APP/v0100/kLIMsrv.asp",
        "ftp://127.0.0.1/x",
        "file:///etc/passwd",
        "http://",
        "http:///kLIM",
        "https://",
        "javascript:alert(1)",
        "http://exa mple.cz/",
        "http://[::1/x",
    };
    for (const char* url : urls) {
        HttpRequest request;
        try {
            request.open(QStringLiteral("POST"), QString::fromUtf8(url));
            ADD_FAILURE() << "accepted: " << url;
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), err::HttpFailure) << url;
            EXPECT_TRUE(f.description().startsWith(QStringLiteral("Neplatná adresa serveru"))) << url;
        }
        EXPECT_EQ(request.readyState(), 0) << url;
    }
    HttpRequest request;
    EXPECT_THROW(request.open(QStringLiteral("DELETE"), QStringLiteral("http://127.0.0.1/x")), Failure);
    EXPECT_THROW(request.send(QStringLiteral("<x/>")), Failure);
    EXPECT_NO_THROW(request.open(QStringLiteral("post"), QStringLiteral("HTTPS://example.cz/kLIM")));
    EXPECT_EQ(request.readyState(), 1);
}

TEST(HttpRequest, ARequestDroppedWhileWaitingClosesItsConnection)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QEventLoop loop;
    // Only a guard against a hung test run; no test depends on how long anything takes.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QTcpSocket* accepted = nullptr;
    {
        HttpRequest request;
        request.open(QStringLiteral("POST"), QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort()));
        request.send(QStringLiteral("<x/>"));
        QObject::connect(&silent, &QTcpServer::newConnection, &loop, &QEventLoop::quit);
        loop.exec();
        accepted = silent.nextPendingConnection();
        ASSERT_NE(accepted, nullptr);
        EXPECT_EQ(request.readyState(), 1);
    }
    // Gone, the request leaves no connection open behind it.
    QObject::connect(accepted, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    if (accepted->state() != QAbstractSocket::UnconnectedState) loop.exec();
    EXPECT_EQ(accepted->state(), QAbstractSocket::UnconnectedState);
}
