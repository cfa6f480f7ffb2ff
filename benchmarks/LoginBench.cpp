// A login's password check against the work of OpenSSL's PBKDF2 alone, on the
// same hash (PBKDF2-HMAC-SHA256, 600,000 iterations, 16-byte salt). The
// process's CPU time counts every thread's:
//   taskset -c 0,1 ./build/bin/VexaBenchLogin
#include "Nsenha.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

const QString Senha = QStringLiteral("Patrimônio#2026");
const QString Salt = QStringLiteral("00112233445566778899aabbccddeeff");
const QString Hash =
    QStringLiteral("PBKDF2-SHA256$600000$5fe1e38791d1089dd65e565c65ed9a9d1cb8ed4ef48284a0896ac756f259e16c");

void ConferirSenha(benchmark::State &estado)
{
    for (auto _ : estado)
        if (!Nsenha::Conferir(Senha, Hash, Salt))
            estado.SkipWithError("hash não confere");
}
BENCHMARK(ConferirSenha)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void OpenSSLPbkdf2(benchmark::State &estado)
{
    const QByteArray texto = Senha.toUtf8();
    const QByteArray salt = QByteArray::fromHex(Salt.toLatin1());
    unsigned char chave[32];
    for (auto _ : estado) {
        PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), 600000, EVP_sha256(), sizeof chave, chave);
        benchmark::DoNotOptimize(chave);
    }
}
BENCHMARK(OpenSSLPbkdf2)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
