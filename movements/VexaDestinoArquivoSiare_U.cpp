#include "VexaDestinoArquivoSiare_U.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "VexaArquivoLancamento.h"
#include "VexaLancamento.h"

#include <QHash>
#include <QSet>

namespace {

struct TCampoDadosSiare {
    const char *Nome;
    TnFieldType Tipo;
    int Tamanho;
    const char *Rotulo;
    const char *Dica;
    const char *Dicionario;
};

const TCampoDadosSiare CamposDadosSiare[] = {
    {"CodigoEmpresaSiare", ftString, 2, "Código Empresa Siare", "Informe o código da Empresa no sistema Siare", ""},
    {"TipoDocumento", ftString, 2, "Tipo do Documento", "Informe o tipo do documento para o sistema Siare", ""},
    {"NumeroDocumento", ftInteger, 0, "Número do Documento", "Informe o número do documento para o sistema Siare",
     "DICINTEGER"},
};

// The classification of every account of the group's companies, read once.
QHash<QPair<int, qint64>, QString> ClassificacoesSiare(const TGrupoLancamento &grupo)
{
    QSet<int> empresas;
    for (const TVexaLancamento &l : grupo)
        empresas.insert(l.CodigoEmpresa);
    QHash<QPair<int, qint64>, QString> classificacoes;
    for (int empresa : empresas)
        for (const QVariantList &r :
             Nutildb::ConsultarSQL(QStringLiteral("select CONTACTB, CLASSIFCONTA from PLANOESPEC where CODIGOEMPRESA = :E"),
                                   {empresa})
                 .Linhas)
            classificacoes.insert({empresa, r.at(0).toLongLong()}, r.at(1).toString());
    return classificacoes;
}

} // namespace

TMapDadosSiare::TMapDadosSiare()
{
    Membro(QStringLiteral("CodigoEmpresaSiare"), CodigoEmpresaSiare);
    Membro(QStringLiteral("TipoDocumento"), TipoDocumento);
    Membro(QStringLiteral("NumeroDocumento"), NumeroDocumento);
}

TVexaDestinoArquivoSiare::TVexaDestinoArquivoSiare() : FDadosSiareCds(std::make_unique<TnClientDataSet>())
{
    FDadosSiareCds->setObjectName(QStringLiteral("cdsDadosSiare"));
    for (const TCampoDadosSiare &c : CamposDadosSiare)
        FDadosSiareCds->AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho)
            ->SetDisplayLabel(QString::fromUtf8(c.Rotulo));
    FDadosSiareCds->CreateDataSet();
    Nfieldmapper_u::FieldMapper().MapearFields(FDadosSiareCds.get(), FDadosSiare);
}

TVexaDestinoArquivoSiare::~TVexaDestinoArquivoSiare() = default;

void TVexaDestinoArquivoSiare::ColetarInformacoesAdicionais()
{
    // Asked anew for each validation, starting empty.
    FDadosSiareCds->EmptyDataSet();
    TnPowerParam painel;
    for (const TCampoDadosSiare &c : CamposDadosSiare) {
        TnPowerParamItem *item = painel.Add(QString::fromLatin1(c.Nome), QString::fromUtf8(c.Rotulo),
                                            c.Tipo == ftInteger ? TnTipoParam::Inteiro : TnTipoParam::Texto);
        item->Hint = QString::fromUtf8(c.Dica);
        item->Dicionario = QString::fromLatin1(c.Dicionario);
        item->TamanhoMaximo = c.Tamanho;
    }
    TnPedidoModal pedido(QStringLiteral("Informações Adicionais para Arquivo Siare"), &painel);
    pedido.Largura = 400;
    pedido.Altura = 23 * int(std::size(CamposDadosSiare)) + 80;
    FDadosSiareCds->Insert();
    if (Ndialogs::ExibirModal(pedido) != mrOk) {
        FDadosSiareCds->Cancel();
        return;
    }
    for (const TCampoDadosSiare &c : CamposDadosSiare) {
        const QString texto = painel.Param(QString::fromLatin1(c.Nome))->AsString().trimmed();
        if (!texto.isEmpty())
            FDadosSiareCds->FieldByName(QString::fromLatin1(c.Nome))->SetAsString(texto);
    }
    FDadosSiareCds->Post();
}

void TVexaDestinoArquivoSiare::ProcessarGrupoLancamentos(const TGrupoLancamento &grupo, const QString &nomeArquivo)
{
    if (grupo.Vazio())
        return;
    NarquivoLancamento::TDadosSiare dados;
    if (!FDadosSiareCds->IsEmpty()) {
        dados.CodigoEmpresaSiare = FDadosSiare.CodigoEmpresaSiare->AsString();
        dados.TipoDocumento = FDadosSiare.TipoDocumento->AsString();
        dados.NumeroDocumento = FDadosSiare.NumeroDocumento->AsString();
    }
    const auto classificacoes = ClassificacoesSiare(grupo);
    auto classificacao = [&](const TVexaLancamento &l, double conta) {
        auto it = classificacoes.find({l.CodigoEmpresa, qint64(conta)});
        if (it == classificacoes.end())
            throw EnErro(QStringLiteral("Arquivo Siare: a conta contábil %1 não existe no plano de contas da empresa %2.")
                             .arg(Nutil::FloatToStr(conta))
                             .arg(l.CodigoEmpresa));
        return it.value();
    };
    QStringList linhas;
    int contador = 1;
    for (const TVexaLancamento &l : grupo) {
        if (l.ContaCtbCred != 0)
            linhas << NarquivoLancamento::RegistroSiare(dados, l, QLatin1Char('C'), classificacao(l, l.ContaCtbCred),
                                                        QString(), contador++);
        if (l.ContaCtbDeb != 0) {
            const QString centro = l.Rateios.isEmpty() ? QString() : Nutil::FloatToStr(l.Rateios.first().CentroCusto);
            linhas << NarquivoLancamento::RegistroSiare(dados, l, QLatin1Char('D'), classificacao(l, l.ContaCtbDeb),
                                                        centro, contador++);
        }
    }
    GravarArquivo(linhas, nomeArquivo);
}
