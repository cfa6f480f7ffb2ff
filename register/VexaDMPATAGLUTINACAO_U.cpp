#include "VexaDMPATAGLUTINACAO_U.h"

#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"
#include "VexaPkPbAcoes.h"

void TVexaDMPATAGLUTINACAO::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                             const TnConjuntoModulos &modulos) const
{
    TnDMClientDataSet::GerarPrincAction(lista, onExecute, modulos);
    if (modulos.contains(12))
        VexaPkPbAcoes::NovaAcaoSemMenu(lista, this, onExecute, QStringLiteral("30 Movimentação"),
                                       QStringLiteral("Aglutinação"), 10);
}

int TVexaDMPATAGLUTINACAO::PegarTipoObjeto() const
{
    return 2;
}

QString TVexaDMPATAGLUTINACAO::ChavePrimaria() const
{
    return QStringLiteral("CODIGOAGLUTINACAO");
}

void TVexaDMPATAGLUTINACAO::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Tabela = QStringLiteral("PATAGLUTINACAO");
    CommandText = QStringLiteral("select t_t.CODIGOAGLUTINACAO, t_t.CODIGOBEM, t_t.CODIGOBEMAGLUTINADO, "
                                 "t_t.DATAAGLUTINACAO from PATAGLUTINACAO t_t ORDER BY t_t.CODIGOAGLUTINACAO");
    Caption = QStringLiteral("Aglutinação");
    TipoForm = ntfConGrid;
    PodeAlterarChave = false;
    nClientDataSet()->AddIndex(QStringLiteral("CODIGOBEM,DATAAGLUTINACAO"), QStringLiteral("CODIGOAGLUTINACAO"));
    for (const auto &[campo, rotulo] : {std::pair{"CODIGOAGLUTINACAO", "Código da Aglutinação"},
                                        std::pair{"CODIGOBEM", "Chave do Lançamento Aglutinador"},
                                        std::pair{"CODIGOBEMAGLUTINADO", "Chave do Lançamento Aglutinado"},
                                        std::pair{"DATAAGLUTINACAO", "Data da Aglutinação"}}) {
        TnDefinicaoCampo &d = Definir(QString::fromLatin1(campo));
        d.Rotulo = QString::fromUtf8(rotulo);
        d.Requerido = true;
    }
}

VEXA_REGISTRAR_CLASSE(TVexaDMPATAGLUTINACAO);
