#include "VexaDCLocalFisico_U.h"

#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "VexaPkPbAcoes.h"

TVexaDCLocalFisico::TVexaDCLocalFisico()
{
    DefAdic().Pacote = QStringLiteral("Pb");
    DefAdic().VerificaSelecao = QStringLiteral("CodigoEmpresa");
    DefAdic().OrdemCaption = QStringLiteral("Local Físico");
    DefAdic().Manutencao = QStringLiteral("VexaDMLocalFisico");
}

void TVexaDCLocalFisico::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                          const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    for (int modulo : {12, 4})
        if (modulos.contains(modulo))
            VexaPkPbAcoes::NovaAcaoSemMenu(lista, this, onExecute, QStringLiteral("01 Cadastros\\00 Consultas"),
                                           QStringLiteral("Local Físico"), 5);
}

QString TVexaDCLocalFisico::PegarVerificaSelecao() const
{
    return QStringLiteral("CodigoEmpresa");
}

int TVexaDCLocalFisico::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDCLocalFisico::ChavePrimaria() const
{
    return QStringLiteral("CODIGOEMPRESA;CODIGOLOCALFISICO");
}

QString TVexaDCLocalFisico::GetFormClass() const
{
    return QStringLiteral("TVexaFCLocalFisico");
}

void TVexaDCLocalFisico::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("LOCALFISICO");
    CommandText = QStringLiteral(
        "select CODIGOEMPRESA, CODIGOLOCALFISICO, TIPOLOCALFISICO, cast(CLASSIFLOCALFISICO || '  ' || case "
        "TIPOLOCALFISICO WHEN 1 then ' ' WHEN 2 then '.' end || '  ' || DESCRLOCALFISICO as varchar(90)) "
        "DESCRLOCALFISICO, CLASSIFLOCALFISICO from LOCALFISICO ORDER BY CodigoEmpresa, CodigoLocalFisico");
    Caption = QStringLiteral("Local Físico");
    OrdemCaption = QStringLiteral("Local Físico");
    CadCons = QStringLiteral("VexaDMLocalFisico");
    TipoForm = ntfConPersonalizado;
    Definir(QStringLiteral("CODIGOEMPRESA")).Requerido = true;
    auto &codigo = Definir(QStringLiteral("CODIGOLOCALFISICO"));
    codigo.Requerido = true;
    codigo.Minimo = 1;
    codigo.Maximo = 9999999999LL;
    codigo.MensagemFaixa = QStringLiteral("Código do local físico inválido!");
    VexaPkPbAcoes::ConfigurarColunasPlano(*this, QStringLiteral("DESCRLOCALFISICO"), QStringLiteral("TIPOLOCALFISICO"),
                                          QStringLiteral("CLASSIFLOCALFISICO"));
    TnClientDataSet *ds = nClientDataSet();
    ds->AddIndex(QStringLiteral("Classificação / Descrição"), QStringLiteral("CODIGOEMPRESA;DESCRLOCALFISICO"));
    ds->AddIndex(QStringLiteral("Local Físico"), QStringLiteral("CODIGOLOCALFISICO"));
}

void TVexaDCLocalFisico::AntesConfigurar(QObject *form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    VexaPkPbAcoes::ConfigurarColunasPlano(*this, QStringLiteral("DESCRLOCALFISICO"), QStringLiteral("TIPOLOCALFISICO"),
                                          QStringLiteral("CLASSIFLOCALFISICO"));
}

void TVexaDCLocalFisico::ConfigurarCampo(TnField *campo)
{
    TnDMClientDataSet::ConfigurarCampo(campo);
    if (campo->FieldName().compare(QLatin1String("DESCRLOCALFISICO"), Qt::CaseInsensitive) == 0)
        campo->OnGetText = [this](TnField *f, QString &texto, bool displayText) {
            nClientDataSetDESCRLOCALFISICOGetText(f, texto, displayText);
        };
}

void TVexaDCLocalFisico::nClientDataSetDESCRLOCALFISICOGetText(TnField *campo, QString &texto, bool)
{
    texto = campo->AsString();
    // An analytic row shows its marker as blanks; the stored text keeps it for the order.
    TnField *tipo = nClientDataSet()->FindField(QStringLiteral("TIPOLOCALFISICO"));
    if (tipo && tipo->AsInteger() == 2) {
        const qsizetype i = texto.indexOf(QLatin1String("  .  "));
        if (i >= 0)
            texto.replace(i, 5, QStringLiteral("     "));
    }
}

void TVexaDCLocalFisico::SincroCopiarDados(TnClientDataSet *origem)
{
    TnDMClientDataSet::SincroCopiarDados(origem);
    VexaPkPbAcoes::CopiarDescricaoPlano(*this, origem, QStringLiteral("DESCRLOCALFISICO"),
                                        QStringLiteral("TIPOLOCALFISICO"), QStringLiteral("CLASSIFLOCALFISICO"));
}

void TVexaDCLocalFisico::SincroDeletar(const QString &camposChave, const QVariantList &valores)
{
    TnDMClientDataSet::SincroDeletar(camposChave, valores);
}

VEXA_REGISTRAR_CLASSE(TVexaDCLocalFisico);
