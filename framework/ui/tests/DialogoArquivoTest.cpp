// The program's file dialogs list the folder of the open database without
// opening its files: the connection keeps its locks, so another program that
// opens and closes the database leaves the -wal file in place, and what this
// connection writes afterwards lasts.

#include "EnErro.h"
#include "NdialogoArquivo.h"
#include "TnDMConexao.h"
#include "VexaTestBanco.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DialogoArquivo, ListarAPastaDoBancoNaoTiraDelaOArquivoWal)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("base.db"));
    TnDMConexao c(QStringLiteral("sqlite:") + arquivo, TAberturaBanco::Criar);
    c.Executar(QStringLiteral("CREATE TABLE ITEM (CODIGO INTEGER)"));
    {
        // A save dialog on the database's folder, as the parameter panels open it,
        // until its model has listed the database, its -wal and its -shm.
        QFileDialog dialogo(nullptr, QStringLiteral("Arquivo"));
        NdialogoArquivo::Preparar(dialogo);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        auto *modelo = dialogo.findChild<QFileSystemModel *>();
        ASSERT_NE(modelo, nullptr);
        bool listada = false;
        QObject::connect(modelo, &QFileSystemModel::directoryLoaded, modelo, [&](const QString &p) {
            listada = listada || QDir(p) == QDir(pasta.path());
        });
        dialogo.setDirectory(pasta.path());
        dialogo.open();
        const QDeadlineTimer prazo(60000);
        while ((!listada || modelo->rowCount(modelo->index(pasta.path())) < 3) && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(listada);
        EXPECT_EQ(modelo->rowCount(modelo->index(pasta.path())), 3);
        dialogo.reject();
    }
    VexaTest::SqliteEmOutroProcesso(arquivo, QStringLiteral("SELECT count(*) FROM ITEM;"));
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral("-wal")));
    try {
        c.StartTransaction();
        c.Executar(QStringLiteral("INSERT INTO ITEM VALUES (1)"));
        c.Commit();
    } catch (const EnErro &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(VexaTest::SqliteEmOutroProcesso(arquivo, QStringLiteral("SELECT count(*) FROM ITEM;")),
              QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral("-wal")));
}

} // namespace

namespace {

// What the desktop's tests make Qt remember (the file dialogs' history, the
// windows' geometry) goes to Qt's test folder, never to the settings of the
// user who runs them.
TEST(DialogoArquivo, OsTestesNaoGravamAsConfiguracoesDoUsuario)
{
    const QString doUsuario =
        QDir(qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") ? QDir::home().filePath(QStringLiteral(".config"))
                                                            : qEnvironmentVariable("XDG_CONFIG_HOME"))
            .absolutePath();
    const auto fora = [&doUsuario](const QSettings &s) {
        return !QFileInfo(s.fileName()).absoluteFilePath().startsWith(doUsuario + QLatin1Char('/'));
    };
    const QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_TRUE(fora(qt)) << qt.fileName().toStdString();
    const QSettings desktop(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"), QStringLiteral("vexa"));
    EXPECT_TRUE(fora(desktop)) << desktop.fileName().toStdString();
}

} // namespace
